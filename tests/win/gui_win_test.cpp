// The main window on the real user32: a window class that can't be registered fails the
// creation, so start-up takes the fatal path instead of running windows of someone else's class.

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/win32_platform.h"

namespace {

struct NoEvents : platform::GuiEvents {
  void OnClicked(int) override {}
  void OnPrivateClose() override {}
  void OnDestroyed() override {}
};

TEST(GuiOnWine, ALabelClassNameAlreadyTakenFailsTheMainWindow) {
  WNDCLASSA taken = {};
  taken.lpfnWndProc = DefWindowProcA;
  taken.hInstance = GetModuleHandleA(nullptr);
  taken.lpszClassName = "KestrovaLabel";
  ASSERT_NE(RegisterClassA(&taken), 0);
  NoEvents events;

  const platform::WindowHandle window =
      platform::NewWin32Gui()->CreateMainWindow({"Kestrova", 0, 0, 380, 277}, &events);

  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(FindWindowA(nullptr, "Kestrova"), nullptr) << "no window is left behind";
  if (window) DestroyWindow(static_cast<HWND>(window));
  UnregisterClassA("KestrovaLabel", GetModuleHandleA(nullptr));
  UnregisterClassA("KestrovaMainWindow", GetModuleHandleA(nullptr));
}

}  // namespace
