#pragma once
// What a player does to the program: keys and mouse clicks (real input), clicks on the buttons,
// and the notices they bring answered one by one, each checked as it comes.

#include <windows.h>

#include <initializer_list>
#include <vector>

#include "tests/e2e/processes.h"
#include "tests/shared_facts.h"

namespace e2e {

// ---- Real input ----

/// Presses and releases `key` while holding `modifiers` (SendInput to the foreground window).
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
/// Clicks the left mouse button at the centre of `window` on screen (SendInput). Unlike
/// BM_CLICK, which Wine carries out even on a disabled button, this is refused as a person's is.
void ClickCentre(HWND window);

// ---- Buttons and notices ----

/// Clicks the main window's button `id` (BM_CLICK). A person can't click a disabled button, so
/// that is a test failure and nothing is clicked.
bool ClickButton(HWND window, int id);

/// A notice a click brings, and the button that closes it (IDCANCEL: closed without an answer).
struct Reply {
  facts::Notice notice;
  int button;
};
/// `notices` answered as a player would: the question with `answer`, every other with OK.
std::vector<Reply> Replies(const facts::Notices& notices, int answer);

/// Answers the notices of `app` as `replies` says, in order, after checking each one's text,
/// buttons and icon, and that the main window `window` is there while it is open.
void AnswerEach(const Process& app, HWND window, const std::vector<Reply>& replies);
/// True once the click's handler has returned without opening a further notice: a message sent
/// to the main window is taken only after the handler returned, or inside a notice then open.
bool EndedWithoutFurtherNotice(const Process& app, HWND window);
/// Clicks `button` as a person can (ClickButton) and answers the notices that come (AnswerEach).
/// Then checks the ending: with `ends` the program exits with code 0; otherwise the handler
/// returns, and the window stays open with no notice left.
void ClickThrough(const Process& app, HWND window, int button, const std::vector<Reply>& replies,
                  bool ends);

}  // namespace e2e
