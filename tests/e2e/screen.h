#pragma once
// What the screen shows of a program, read from outside: its windows and controls, their texts,
// places and states, and the pixels drawn. Texts are code page 936 bytes, like the program's.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/processes.h"

namespace e2e {

// The main window's control ids.
namespace ids {
constexpr int kPathLabel = 101;
constexpr int kOptimizeButton = 102;
constexpr int kRestoreButton = 103;
constexpr int kExplanation = 104;
}  // namespace ids

// ---- Windows ----

/// The first visible top-level window of process `pid` that `matches` accepts, or null.
HWND FindTopLevel(DWORD pid, const std::function<bool(HWND)>& matches);
/// The visible top-level windows of process `pid`, topmost first.
std::vector<HWND> VisibleWindowsOf(DWORD pid);
/// Waits until the process's main window (caption "Kestrova") is visible; null at the deadline.
HWND WaitForMainWindow(const Process& app, Millis deadline = kStartDeadline);
/// Makes `window` the foreground window, so that keyboard input reaches it.
bool BringToFront(HWND window);

// ---- Reading them ----

/// A window's class name.
std::string ClassOf(HWND window);
/// A window's text read with WM_GETTEXT, so a label's text comes from the program itself.
std::string TextOf(HWND window);
/// The control of the main window with this id; null if there is none.
HWND ControlOf(HWND window, int id);
/// The states of the main window's buttons: "优化 on, 还原 off".
std::string ButtonStates(HWND window);
/// A window's outer rectangle in screen coordinates.
RECT ScreenRect(HWND window);
/// A control's rectangle in the client coordinates of its parent.
RECT PlaceInParent(HWND control);
/// The window that has the keyboard focus in `window`'s GUI thread (null: none).
HWND FocusOf(HWND window);
/// Describes a window for failure messages: class, caption, rectangle, visible and enabled state.
std::string Describe(HWND window);

// ---- Pixels ----

using Pixels = std::vector<DWORD>;  // 32-bit values, row by row from the top

/// Paints a fresh width × height bitmap, as the screen's, with `paint` and answers its pixels.
Pixels PaintedPixels(int width, int height, const std::function<void(HDC)>& paint);
/// What the screen shows in `rect` now.
Pixels ScreenPixels(const RECT& rect);

}  // namespace e2e
