// The main window's logic: the centring arithmetic for screens no test display has, the closing
// mark, the routing of clicks and the label writes. The places, texts and ids of the window and
// its controls are proved on the real window (tests/e2e/shell_e2e.cpp).

#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/texts.h"
#include "tests/fakes/fake_gui.h"

namespace {

// Narrow screens and odd differences, which no test display has.
TEST(CenteredOrigin, CentresOnThePrimaryScreenTruncatingTowardZero) {
  const struct { int screen, size, origin; } kCases[] = {
      {1920, 380, 770}, {1080, 277, 401}, {1366, 380, 493}, {768, 277, 245},
      {320, 380, -30},  // narrower than the window: the left edge lies off the screen
      {379, 380, 0},    // -1 / 2 truncates to 0, not -1
      {275, 277, -1},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(ui::CenteredOrigin(c.screen, c.size), c.origin) << c.screen << " " << c.size;
}

TEST(MainWindow, ExplanationEndsWithTwoLineBreaksAndTheHomePage) {
  const std::string explanation = texts::kExplanation;
  const std::string tail = std::string("\r\n\r\n") + texts::kPublisherAddress;
  ASSERT_GT(explanation.size(), tail.size());
  EXPECT_EQ(explanation.substr(explanation.size() - tail.size()), tail);
  EXPECT_EQ(explanation.find("\r\n"), explanation.size() - tail.size()) << "one paragraph first";
}

TEST(MainWindow, DestroysOnlyOnAPrivateCloseItAskedFor) {
  std::vector<std::string> log;
  FakeGui gui(log);
  int destroyedEvents = 0;
  ui::MainWindow window(gui, {nullptr, nullptr, [&] { ++destroyedEvents; }});
  ASSERT_TRUE(window.Create());

  window.OnPrivateClose();  // someone else's message: no closing mark
  EXPECT_FALSE(gui.destroyed);

  window.DestroyMainWindow();
  EXPECT_FALSE(gui.destroyed) << "only posted";
  window.OnPrivateClose();
  EXPECT_TRUE(gui.destroyed);
  EXPECT_EQ(destroyedEvents, 1);
  EXPECT_EQ(window.GetMainWindowHandle(), nullptr);
}

TEST(MainWindow, RoutesClicksAndWritesLabels) {
  std::vector<std::string> log;
  FakeGui gui(log);
  std::vector<std::string> events;
  ui::MainWindow window(gui, {[&] { events.push_back("optimize"); },
                              [&] { events.push_back("restore"); }, nullptr});
  ASSERT_TRUE(window.Create());
  for (const ui::Control control : {ui::Control::PathLabel, ui::Control::OptimizeButton,
                                     ui::Control::RestoreButton, ui::Control::Explanation})
    window.OnClicked(ui::ControlId(control));
  EXPECT_EQ(events, (std::vector<std::string>{"optimize", "restore"}));

  log.clear();
  window.SetControlCaption(ui::Control::PathLabel, "x");
  window.SetControlDisabled(ui::Control::RestoreButton, true);
  window.SetControlDisabled(ui::Control::OptimizeButton, false);
  EXPECT_EQ(log, (std::vector<std::string>{
                     FakeGui::LogLine("SetControlText", ui::Control::PathLabel),
                     FakeGui::LogLine("InvalidateControl", ui::Control::PathLabel),
                     FakeGui::LogLine("DisableControl", ui::Control::RestoreButton),
                     FakeGui::LogLine("EnableControl", ui::Control::OptimizeButton)}));
}

}  // namespace
