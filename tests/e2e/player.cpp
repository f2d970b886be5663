/*
 * Drives the program under test as a person would and checks what it shows. Keys and mouse clicks
 * go through SendInput, and button clicks go through ClickButton, which refuses a disabled
 * control. ClickThrough ties the steps together: it clicks, hands the expected Replies to
 * AnswerEach and then checks the ending. AnswerEach waits for each notice in turn, checks it,
 * answers it and waits for it to close before it looks for the next one. The ending is either an
 * exit code of 0, or a main window that stays visible with no notice open.
 */
#include "tests/e2e/player.h"

#include <gtest/gtest.h>

#include <iterator>

#include "tests/e2e/notices.h"
#include "tests/e2e/screen.h"

namespace e2e {

namespace {

// ClickThrough watches for this long that the window stays visible and that no notice appears.
constexpr Millis kStaysOpenWatch{300};  // how long a window that must stay open is watched

// The scan code is derived from the virtual key, so a receiver that reads either field sees the
// same key; `up` adds KEYEVENTF_KEYUP.
INPUT KeyInput(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// A mouse event at screen point `at`. Each event carries its place: a cursor moved just before
// with SetCursorPos can still be put back by a late pointer event of the X server.
INPUT MouseInput(POINT at, DWORD button) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Example on a 1920-wide screen: x = 1 gives (65536 + 1919) / 1920 = 35, which maps back to 35 ×
  // 1920 / 65536 = 1, while a truncated 34 would map back to 0.
  input.mi.dx = (at.x * 65536 + width - 1) / width;  // normalised, rounded up so it maps back
  input.mi.dy = (at.y * 65536 + height - 1) / height;
  // MOVE is set on every event, so a button event also puts the cursor at `at`.
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
  return input;
}

}  // namespace

// ---- Real input ----

void PressKey(WORD key, std::initializer_list<WORD> modifiers) {
  std::vector<INPUT> inputs;
  // Order for PressKey(VK_F4, {VK_MENU}): Alt down, F4 down, F4 up, Alt up; the modifiers are
  // released in reverse order.
  for (WORD modifier : modifiers) inputs.push_back(KeyInput(modifier, false));
  inputs.push_back(KeyInput(key, false));
  inputs.push_back(KeyInput(key, true));
  for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m)
    inputs.push_back(KeyInput(*m, true));
  // All events go in one SendInput call, so they are inserted as one block.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void ClickCentre(HWND window) {
  const RECT r = ScreenRect(window);
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // The first event only moves to the centre, then the button goes down and up at the same point.
  INPUT clicks[] = {MouseInput(centre, 0), MouseInput(centre, MOUSEEVENTF_LEFTDOWN),
                    MouseInput(centre, MOUSEEVENTF_LEFTUP)};
  SendInput(3, clicks, sizeof(INPUT));
}

// ---- Buttons and notices ----

bool ClickButton(HWND window, int id) {
  // A missing or disabled button is recorded as a test failure and nothing is posted.
  HWND button = ControlOf(window, id);
  if (!button || !IsWindowEnabled(button)) {
    ADD_FAILURE() << "button " << id << " can't be clicked: " << Describe(button);
    return false;
  }
  // The click is posted, not sent: its handler may open a modal notice, and a send would block
  // this thread until that notice closed, so AnswerEach could never answer it.
  PostMessageA(button, BM_CLICK, 0, 0);
  return true;
}

std::vector<Reply> Replies(const facts::Notices& notices, int answer) {
  std::vector<Reply> replies;
  for (const facts::Notice& notice : notices)
    replies.push_back({notice, notice.IsQuestion() ? answer : IDOK});
  return replies;
}

void AnswerEach(const Process& app, HWND window, const std::vector<Reply>& replies) {
  for (const Reply& reply : replies) {
    SCOPED_TRACE(reply.notice.text);
    HWND box = WaitForNotice(app.Id());
    ASSERT_TRUE(box) << "no notice";
    EXPECT_EQ(NoticeText(box), reply.notice.text);
    // A notice of type MB_YESNO must show Yes and No; any other type must show OK alone.
    const std::vector<int> buttons = (reply.notice.style & MB_TYPEMASK) == MB_YESNO
                                         ? std::vector<int>{IDYES, IDNO}
                                         : std::vector<int>{IDOK};
    EXPECT_EQ(NoticeButtons(box), buttons);
    EXPECT_EQ(NoticeIcon(box), reply.notice.style & MB_ICONMASK);
    EXPECT_TRUE(IsWindow(window)) << "the main window went while the notice was open";
    AnswerNotice(box, reply.button);
    // Waiting for the box to go keeps the next WaitForNotice from finding the same box again.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "the notice stays open";
  }
}

bool EndedWithoutFurtherNotice(const Process& app, HWND window) {
  DWORD_PTR ignored = 0;
  // The reply is taken either after the handler returns or inside a notice's message loop, so once
  // this call returns, a further notice would already exist; the result is not used.
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  return FindNotice(app.Id()) == nullptr;
}

void ClickThrough(const Process& app, HWND window, int button, const std::vector<Reply>& replies,
                  bool ends) {
  // ClickButton has already recorded the failure.
  if (!ClickButton(window, button)) return;
  AnswerEach(app, window, replies);
  if (ends) {
    // WaitForExit gives nothing at its deadline, and that also fails this comparison.
    EXPECT_EQ(app.WaitForExit(), 0u);
    return;
  }
  EXPECT_TRUE(EndedWithoutFurtherNotice(app, window)) << Describe(FindNotice(app.Id()));
  // A destruction request would be posted: watch that none is carried out.
  EXPECT_TRUE(StaysTrue([&] { return IsWindowVisible(window) && !FindNotice(app.Id()); },
                        kStaysOpenWatch))
      << Describe(window) << ", notice " << Describe(FindNotice(app.Id()));
}

}  // namespace e2e
