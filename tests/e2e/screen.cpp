/*
 * Reads a process's windows from outside. Top-level searches go through EnumWindows, with a
 * TopLevelSearch passed in the LPARAM. The callback skips windows of other processes, hidden ones
 * and ones `matches` rejects, and stops at the first it accepts. VisibleWindowsOf records each
 * window it is offered and rejects it, so the enumeration runs to the end. Texts are read with
 * timed messages so a hung program can't stall the driver, and pixels are copied into a memory
 * bitmap and read out as top-down 32-bit rows.
 */
#include "tests/e2e/screen.h"

#include <algorithm>
#include <sstream>

#include "tests/shared_facts.h"

namespace e2e {

namespace {

struct TopLevelSearch {
  DWORD pid;
  // The predicate is held by reference; the search lives only for the duration of FindTopLevel.
  const std::function<bool(HWND)>& matches;
  HWND found;
};

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<TopLevelSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Returning TRUE continues the enumeration.
  if (owner != search.pid || !IsWindowVisible(window) || !search.matches(window)) return TRUE;
  search.found = window;
  // Returning FALSE stops EnumWindows at this window.
  return FALSE;
}

}  // namespace

// ---- Windows ----

HWND FindTopLevel(DWORD pid, const std::function<bool(HWND)>& matches) {
  TopLevelSearch search{pid, matches, nullptr};
  EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> VisibleWindowsOf(DWORD pid) {
  std::vector<HWND> windows;
  FindTopLevel(pid, [&](HWND w) {
    windows.push_back(w);
    return false;
  });
  return windows;
}

HWND WaitForMainWindow(const Process& app, Millis deadline) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        // The search is repeated on each poll, so `found` holds the result of the last poll.
        found = FindTopLevel(app.Id(), [](HWND w) { return TextOf(w) == facts::kWindowCaption; });
        return found != nullptr;
      },
      deadline);
  return found;
}

bool BringToFront(HWND window) {
  SetForegroundWindow(window);
  // SetForegroundWindow may not take effect at once, so the change is polled.
  return WaitUntil([&] { return GetForegroundWindow() == window; });
}

// ---- Reading them ----

std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  // A hung or failed reply gives an empty text after at most 2 seconds.
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
    return "";
  // One extra byte is kept for the NUL that WM_GETTEXT writes.
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 2000, &copied);
  // `copied` stays 0 if the second call fails; taking the minimum keeps the text within the
  // reported length.
  text.resize(std::min<size_t>(copied, length));
  return text;
}

HWND ControlOf(HWND window, int id) { return GetDlgItem(window, id); }

std::string ButtonStates(HWND window) {
  return facts::ButtonStates(IsWindowEnabled(ControlOf(window, ids::kOptimizeButton)) != FALSE,
                             IsWindowEnabled(ControlOf(window, ids::kRestoreButton)) != FALSE);
}

RECT ScreenRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

RECT PlaceInParent(HWND control) {
  RECT rect = ScreenRect(control);
  // The RECT is treated as its two corner points and converted from screen to parent client
  // coordinates.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // The focus is read from the window's own GUI thread, so it works across processes.
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

std::string Describe(HWND window) {
  if (!window) return "(no window)";
  const RECT r = ScreenRect(window);
  std::ostringstream out;
  out << "[" << ClassOf(window) << " \"" << TextOf(window) << "\" " << r.left << "," << r.top
      << "-" << r.right << "," << r.bottom << (IsWindowVisible(window) ? " visible" : " hidden")
      << (IsWindowEnabled(window) ? " enabled" : " disabled") << "]";
  return out.str();
}

// ---- Pixels ----

Pixels PaintedPixels(int width, int height, const std::function<void(HDC)>& paint) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // The bitmap is made compatible with the screen, because a fresh memory DC holds only a 1×1
  // monochrome bitmap.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  paint(memory);
  // The bitmap is deselected before GetDIBits, which needs it not to be selected into a DC.
  SelectObject(memory, old);
  BITMAPINFO info{};
  // A negative height asks for top-down rows; BI_RGB at 32 bits gives one DWORD per pixel.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  Pixels pixels(static_cast<size_t>(width) * height);
  GetDIBits(memory, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

Pixels ScreenPixels(const RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  return PaintedPixels(width, height, [&](HDC memory) {
    HDC screen = GetDC(nullptr);
    // The screen area starting at rect's corner is copied to the bitmap's origin.
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
  });
}

}  // namespace e2e
