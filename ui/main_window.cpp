/*
 * Lays out the main window and its four controls from a fixed table, numbers each Control for the
 * Windows side, and turns that side's reports into the Handlers callbacks. Closing takes two
 * steps: DestroyMainWindow sets closingMark_ and posts a private close, and only when that message
 * arrives with the mark still set is the window destroyed; OnDestroyed then clears handle_ and
 * reports destroyed.
 */
#include "ui/main_window.h"

#include "texts/texts.h"

namespace ui {

namespace {

struct ControlPlace {
  Control control;
  platform::ControlKind kind;
  const char* text;
  int x, y, width, height;
};

// Created in this order; places are in the window's client area.
constexpr ControlPlace kControls[] = {
    {Control::PathLabel, platform::ControlKind::Label, "", 16, 8, 344, 40},
    {Control::OptimizeButton, platform::ControlKind::PushButton, texts::kOptimizeButton, 120, 56, 136, 32},
    {Control::RestoreButton, platform::ControlKind::PushButton, texts::kRestoreButton, 120, 96, 136, 32},
    {Control::Explanation, platform::ControlKind::Label, texts::kExplanation, 16, 144, 344, 88},
};

}  // namespace

// With a 1023-pixel-wide screen and the 380-pixel window, (1023 - 380) / 2 = 321, the half pixel
// dropped.
int CenteredOrigin(int screen, int size) { return (screen - size) / 2; }

int ControlId(Control control) {
  switch (control) {
    case Control::PathLabel: return 101;
    case Control::OptimizeButton: return 102;
    case Control::RestoreButton: return 103;
    case Control::Explanation: return 104;
  }
  return 0;
}

bool MainWindow::Create() {
  const platform::MainWindowLayout layout{texts::kWindowCaption,
                                      CenteredOrigin(gui_.ScreenWidth(), kWindowWidth),
                                      CenteredOrigin(gui_.ScreenHeight(), kWindowHeight),
                                      kWindowWidth, kWindowHeight};
  handle_ = gui_.CreateMainWindow(layout, this);
  if (!handle_) return false;
  // Controls are created in table order; the first failure returns false at once, leaving the main
  // window and any earlier controls in place.
  for (const ControlPlace& c : kControls) {
    if (!gui_.CreateControl({ControlId(c.control), c.kind, c.text, c.x, c.y, c.width, c.height}))
      return false;
  }
  return true;
}

void MainWindow::Show() { gui_.ShowMainWindow(); }

void MainWindow::SetControlCaption(Control label, const std::string& text) {
  gui_.SetControlText(ControlId(label), text.c_str());
  gui_.InvalidateControl(ControlId(label));
}

void MainWindow::SetControlDisabled(Control control, bool disabled) {
  gui_.EnableControl(ControlId(control), !disabled);
}

void MainWindow::DestroyMainWindow() {
  closingMark_ = true;
  gui_.PostPrivateClose();
}

void MainWindow::OnClicked(int controlId) {
  if (controlId == ControlId(Control::OptimizeButton) && handlers_.optimizeClick) handlers_.optimizeClick();
  if (controlId == ControlId(Control::RestoreButton) && handlers_.restoreClick) handlers_.restoreClick();
}

void MainWindow::OnPrivateClose() {
  // A private close that no DestroyMainWindow asked for is ignored, and clearing the mark before
  // destroying makes a repeated one do nothing.
  if (!closingMark_) return;
  closingMark_ = false;
  gui_.DestroyMainWindow();
}

void MainWindow::OnDestroyed() {
  handle_ = nullptr;
  if (handlers_.destroyed) handlers_.destroyed();
}

}  // namespace ui
