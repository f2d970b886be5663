// Start-up order, the single-instance guard, and every way the program ends.

#include "app/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fakes/fake_platform.h"
#include "tests/shared_facts.h"

namespace {

constexpr char kGame[] = "D:\\Games\\LOL";
using facts::kUninstallKey;

class ProgramTest : public ::testing::Test, public FakePlatform {
 protected:
  void SetUp() override {
    registry.keys[kUninstallKey]["InstallSource"] = {platform::kRegSz, kGame};
    files.AddFile(std::string(kGame) + "\\Cross\\a.dat");
    files.AddFile(std::string(kGame) + "\\Cross111\\b.dat");
  }
  // Runs the program to its end: the exit code, whether it came from the loop or ExitProcess.
  int RunToEnd() {
    Program program(platform);
    return ::RunToEnd(program);
  }

  size_t Position(const std::string& entry) const {
    return std::find(log.begin(), log.end(), entry) - log.begin();
  }
  int CountOf(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }

  Platform platform = AsPlatform();
};

TEST_F(ProgramTest, StartsUpInOrderAndEndsWithZeroWhenTheUserCloses) {
  gui.userActions = {gui.UserClose()};
  EXPECT_EQ(RunToEnd(), 0);

  EXPECT_EQ(log.front(), "SearchDllsInSystemFolderOnly") << "before any other call";
  const std::vector<std::string> expectedOrder = {
      "SearchDllsInSystemFolderOnly", "InitializeOle", "SetCurrentFolder C:\\Games\\Kestrova",
      "CreateMainWindow",
      // the last control exists before the created event
      FakeGui::LogLine("CreateControl", ui::Control::Explanation), "OpenNamedEvent relkyouhua",
      FakeGui::LogLine("SetControlText", ui::Control::PathLabel), "ShowWindow", "LoopStart",
      "PostQuit 0", "LoopEnd", "UninitializeOle"};
  for (size_t i = 1; i < expectedOrder.size(); ++i)
    EXPECT_LT(Position(expectedOrder[i - 1]), Position(expectedOrder[i]))
        << expectedOrder[i - 1] << " before " << expectedOrder[i];
  EXPECT_EQ(CountOf("UninitializeOle"), 1);
}

TEST_F(ProgramTest, SecondCopyEndsWithZeroBeforeAnythingIsShownOrRead) {
  const struct {
    const char* name;
    bool eventOpens;
    platform::EventCreation creation;
  } kSecondCopies[] = {
      {"event opens", true, platform::EventCreation::Created},
      {"event created by another copy an instant earlier", false,
       platform::EventCreation::AlreadyExisted},
  };
  for (const auto& c : kSecondCopies) {
    SCOPED_TRACE(c.name);
    log.clear();
    process.eventOpens = c.eventOpens;
    process.creation = c.creation;
    EXPECT_EQ(RunToEnd(), 0);
    EXPECT_EQ(log.back(), "ExitProcess 0");
    EXPECT_EQ(CountOf("ShowWindow"), 0);
    EXPECT_EQ(CountOf("UninitializeOle"), 1) << "the end sequence ran";
    EXPECT_TRUE(registry.openedSubkeys.empty()) << "the registry is not read";
    EXPECT_EQ(shell.dialogsShown, 0);
    EXPECT_TRUE(boxes.shown.empty());
  }
}

TEST_F(ProgramTest, CopyRunsOnWhenTheEventCannotBeCreated) {
  // A name held by an object of another kind: no marker, but this copy still runs.
  process.creation = platform::EventCreation::Failed;
  gui.userActions = {gui.UserClose()};
  EXPECT_EQ(RunToEnd(), 0);
  EXPECT_EQ(CountOf("ShowWindow"), 1);
  EXPECT_EQ(CountOf("ExitProcess 0"), 0);
}

TEST_F(ProgramTest, WrongFolderShowsTheWindowThenClosesItOnceTheLoopBegins) {
  registry.keys.clear();  // nothing in the registry, and the picker is cancelled
  EXPECT_EQ(RunToEnd(), 0);
  EXPECT_EQ(boxes.Notices(), facts::Notices{facts::kWrongFolder});
  // Destruction was only requested inside the created event: the window is still shown.
  EXPECT_LT(Position("PostPrivateClose"), Position("ShowWindow"));
  EXPECT_LT(Position("LoopStart"), Position("DestroyWindow"));
  EXPECT_EQ(CountOf("UninitializeOle"), 1);
  EXPECT_LT(Position("LoopEnd"), Position("UninitializeOle"));
}

TEST_F(ProgramTest, FatalErrorEndsWithMinusOneAfterTellingIt) {
  const struct {
    const char* name;
    bool windowFails;
    int failingControlId;
  } kFailures[] = {{"main window", true, 0},
                   {"a button", false, ui::ControlId(ui::Control::OptimizeButton)}};
  for (const auto& c : kFailures) {
    SCOPED_TRACE(c.name);
    log.clear();
    boxes.shown.clear();
    gui.windowFails = c.windowFails;
    gui.failingControlId = c.failingControlId;
    EXPECT_EQ(RunToEnd(), -1);
    ASSERT_EQ(boxes.shown.size(), 1u) << "the fatal error is told";
    EXPECT_LT(Position("UninitializeOle"), Position("ExitProcess -1"));
    EXPECT_EQ(log.back(), "ExitProcess -1");
    EXPECT_EQ(CountOf("OpenNamedEvent relkyouhua"), 0) << "no created event";
  }
}

TEST_F(ProgramTest, ClickHandlerThatEndsTheProgramKeepsTheWindowUntilItReturns) {
  // Restore fails on a missing Cross: the notice, then the window goes after the handler.
  Program program(platform);
  boxes.whileShown = [&] { log.push_back("Notice"); };
  gui.userActions = {[&] {
    program.window().OnClicked(ui::ControlId(ui::Control::RestoreButton));
    log.push_back("HandlerReturned");
  }};
  // Cross is deleted by hand while the program runs.
  gui.userActions.insert(gui.userActions.begin(), [&] {
    files.DeleteOneFile(std::string(kGame) + "\\Cross\\a.dat");
    files.RemoveOneDirectory(std::string(kGame) + "\\Cross");
  });
  EXPECT_EQ(program.Run(), 0);
  EXPECT_LT(Position("Notice"), Position("PostPrivateClose"));
  EXPECT_LT(Position("HandlerReturned"), Position("DestroyWindow"));
  EXPECT_EQ(CountOf("UninitializeOle"), 1);
}

}  // namespace
