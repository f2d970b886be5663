#pragma once
// A main window and message loop in memory. Posted messages queue up and are delivered, in
// order, only once RunMessageLoop runs, as on Windows; every call is written to a shared log.

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gui.h"
#include "ui/main_window.h"

class FakeGui : public platform::Gui {
 public:
  explicit FakeGui(std::vector<std::string>& log) : log_(log) {}

  int screenWidth = 1920, screenHeight = 1080;
  bool windowFails = false;  // CreateMainWindow answers null
  int failingControlId = 0;  // CreateControl fails for this id
  /// What the user does once the loop runs, one queued message each.
  std::vector<std::function<void()>> userActions;
  /// What the user does whenever the loop has nothing left to deliver, a step at a time; false
  /// when the user does nothing more.
  std::function<bool()> whenIdle;
  platform::MainWindowLayout windowLayout{};
  std::vector<platform::ControlLayout> controls;  // texts copied into controlTexts
  std::vector<std::string> controlTexts;
  bool destroyed = false;
  int privateClosesPosted = 0;  // destruction requests (PostPrivateClose)

  int ScreenWidth() override { return screenWidth; }
  int ScreenHeight() override { return screenHeight; }

  platform::WindowHandle CreateMainWindow(const platform::MainWindowLayout& layout,
                                          platform::GuiEvents* events) override {
    log_.push_back("CreateMainWindow");
    windowLayout = layout;
    events_ = events;
    return windowFails ? nullptr : reinterpret_cast<platform::WindowHandle>(0xA11);
  }
  bool CreateControl(const platform::ControlLayout& layout) override {
    log_.push_back("CreateControl " + std::to_string(layout.id));
    controls.push_back(layout);
    controlTexts.push_back(layout.text);
    return layout.id != failingControlId;
  }
  void SetControlText(int id, const char*) override { Log("SetControlText", id); }
  void InvalidateControl(int id) override { Log("InvalidateControl", id); }
  void EnableControl(int id, bool enabled) override {
    Log(enabled ? "EnableControl" : "DisableControl", id);
    if (enabled) disabled_.erase(id);
    else disabled_.insert(id);
  }
  void PostPrivateClose() override {
    log_.push_back("PostPrivateClose");
    ++privateClosesPosted;
    queue_.push_back([this] { events_->OnPrivateClose(); });
  }
  void DestroyMainWindow() override {
    log_.push_back("DestroyWindow");
    if (destroyed) return;
    destroyed = true;
    events_->OnDestroyed();
  }
  void ShowMainWindow() override { log_.push_back("ShowWindow"); }
  void PostQuit(int code) override {
    log_.push_back("PostQuit " + std::to_string(code));
    queue_.push_back([this, code] { quitCode_ = code; });
  }
  int RunMessageLoop() override {
    log_.push_back("LoopStart");
    for (auto& action : userActions) queue_.push_back(action);
    while (!quitCode_.has_value()) {
      if (queue_.empty()) {
        const bool userGoesOn = whenIdle && whenIdle();
        if (!userGoesOn && queue_.empty()) break;
        continue;
      }
      auto message = std::move(queue_.front());
      queue_.pop_front();
      message();
    }
    log_.push_back("LoopEnd");
    // A loop with nothing left to deliver would wait forever on Windows.
    return quitCode_.value_or(-999);
  }

  /// Whether the main window's control is enabled now; each is created enabled.
  bool IsEnabled(ui::Control control) const {
    return disabled_.count(ui::ControlId(control)) == 0;
  }
  /// The user clicks a button (a queued BN_CLICKED).
  std::function<void()> Click(ui::Control button) {
    return [this, id = ui::ControlId(button)] { events_->OnClicked(id); };
  }
  /// The log's line for a call on the main window's control: "DisableControl 103".
  static std::string LogLine(const char* call, ui::Control control) {
    return std::string(call) + " " + std::to_string(ui::ControlId(control));
  }
  /// The user closes the window (close button or Alt+F4).
  std::function<void()> UserClose() {
    return [this] { DestroyMainWindow(); };
  }

 private:
  void Log(const char* what, int id) { log_.push_back(std::string(what) + " " + std::to_string(id)); }

  std::vector<std::string>& log_;
  platform::GuiEvents* events_ = nullptr;
  std::deque<std::function<void()>> queue_;
  std::optional<int> quitCode_;
  std::set<int> disabled_;  // the ids of the controls disabled now
};
