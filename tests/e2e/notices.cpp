/*
 * Finds a process's notices as top-level dialogs with the shared caption, reads their text and
 * button ids, and answers them by posting a button click. The icon is identified by painting each
 * system icon over the dialog colour at the icon control's size and comparing the result with a
 * screen capture of that control. AnswerNextNotice chains waiting, reading and answering.
 */
#include "tests/e2e/notices.h"

#include "tests/e2e/screen.h"
#include "tests/shared_facts.h"

namespace e2e {

namespace {

constexpr char kNoticeClass[] = "#32770";

// `icon` at its own size over the dialog colour, as a message box shows it in a `rect` as big.
Pixels IconPixels(HICON icon, const RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  return PaintedPixels(width, height, [&](HDC memory) {
    const RECT all{0, 0, width, height};
    FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));
    // With zero sizes and DI_DEFAULTSIZE the icon is drawn at the system size from the top-left
    // corner, and the rest keeps the dialog colour.
    DrawIconEx(memory, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
  });
}

HWND IconControlOf(HWND box) {
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // The first visible Static child with the SS_ICON style is taken.
    if (ClassOf(child) == "Static" && IsWindowVisible(child) &&
        (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
      return child;
  }
  return nullptr;
}

}  // namespace

HWND FindNotice(DWORD pid) {
  return FindTopLevel(pid, [](HWND w) {
    return ClassOf(w) == kNoticeClass && TextOf(w) == facts::kNoticeCaption;
  });
}

HWND WaitForNotice(DWORD pid, Millis deadline) {
  HWND found = nullptr;
  // found is set inside the predicate, so it holds the last lookup and stays null if the deadline
  // passes.
  WaitUntil([&] { return (found = FindNotice(pid)) != nullptr; }, deadline);
  return found;
}

std::string NoticeText(HWND box) { return TextOf(GetDlgItem(box, 0xFFFF)); }

std::vector<int> NoticeButtons(HWND box) {
  std::vector<int> buttons;
  // The ids are tried in rising order, so the result comes out ascending.
  for (int id = IDOK; id <= IDCONTINUE; ++id) {
    HWND button = GetDlgItem(box, id);
    if (button && IsWindowVisible(button) && ClassOf(button) == "Button") buttons.push_back(id);
  }
  return buttons;
}

UINT NoticeIcon(HWND box, Millis deadline) {
  struct Candidate {
    UINT style;
    LPCSTR icon;
  };
  static const Candidate kCandidates[] = {{MB_ICONHAND, IDI_HAND},
                                          {MB_ICONQUESTION, IDI_QUESTION},
                                          {MB_ICONEXCLAMATION, IDI_EXCLAMATION},
                                          {MB_ICONASTERISK, IDI_ASTERISK}};
  HWND control = IconControlOf(box);
  if (!control) return 0;
  const RECT place = ScreenRect(control);
  UINT found = 0;
  WaitUntil(
      [&] {
        // The box is raised on every try so that another window does not cover the capture.
        BringToFront(box);
        const Pixels shown = ScreenPixels(place);
        for (const Candidate& c : kCandidates) {
          // When more than one candidate matches, the later one in the table wins.
          if (IconPixels(LoadIconA(nullptr, c.icon), place) == shown) found = c.style;
        }
        return found != 0;
      },
      deadline);
  return found;
}

void AnswerNotice(HWND box, int buttonId) {
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, buttonId)));
}

std::string AnswerNextNotice(DWORD pid, int buttonId) {
  HWND box = WaitForNotice(pid);
  if (!box) return "";
  const std::string text = NoticeText(box);
  AnswerNotice(box, buttonId);
  // Waits until the box is gone or hidden, so that a following lookup does not find this notice
  // again.
  WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); });
  return text;
}

}  // namespace e2e
