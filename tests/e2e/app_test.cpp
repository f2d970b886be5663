/*
 * Builds each scenario's game folder, with the uninstaller and a file in both Cross and Cross111,
 * and writes its path as InstallSource; StartApp keeps every started copy in apps_ and, when no
 * main window shows, reports the process's visible windows and whether it has ended.
 */
#include "tests/e2e/app_test.h"

#include <sstream>

#include "tests/e2e/screen.h"

namespace e2e {

AppTest::AppTest() {
  game_.AddFile("英雄联盟卸载.exe");
  game_.AddFile("Cross\\a.dll");
  game_.AddFile("Cross111\\a.dll");
  entry_.emplace(game_.Path());
  EXPECT_TRUE(entry_->Written()) << "could not write InstallSource";
}

HWND AppTest::StartApp() {
  apps_.push_back(StartKestrova());
  const Process& app = apps_.back();
  if (!app.Started()) {
    ADD_FAILURE() << "could not start " << DriverFolder() << "\\Kestrova.exe";
    return nullptr;
  }
  HWND window = WaitForMainWindow(app);
  if (!window) {
    std::ostringstream seen;
    for (HWND w : VisibleWindowsOf(app.Id())) seen << " " << Describe(w);
    // A zero wait only asks whether the process has already ended.
    const std::optional<DWORD> exitCode = app.WaitForExit(Millis{0});
    ADD_FAILURE() << "no visible main window within " << kStartDeadline.count() << " ms; process "
                  << (exitCode ? "ended with exit code " + std::to_string(*exitCode) : "running")
                  << "; its visible windows:"
                  << (seen.str().empty() ? " none" : seen.str());
  }
  return window;
}

}  // namespace e2e
