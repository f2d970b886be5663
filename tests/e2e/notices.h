#pragma once
// The program's notices (message boxes captioned "信息：") seen from outside: found, read and
// answered as a person would.

#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/waiting.h"

namespace e2e {

/// Waits for a notice of process `pid`; null at the deadline.
HWND WaitForNotice(DWORD pid, Millis deadline = kDeadline);
/// A visible notice of process `pid` right now, or null.
HWND FindNotice(DWORD pid);
/// The notice's message text.
std::string NoticeText(HWND box);
/// The ids of the notice's buttons, ascending: IDOK (1), IDYES (6), IDNO (7), ...
std::vector<int> NoticeButtons(HWND box);
/// The notice's icon as MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION or MB_ICONASTERISK, found
/// by comparing it on screen with the system's icons (an icon handle means nothing in another
/// process); 0 when it shows none of them within the deadline.
UINT NoticeIcon(HWND box, Millis deadline = kDeadline);
/// Closes the notice (or a dialog) with the button of this id, as a click on it would.
void AnswerNotice(HWND box, int buttonId);
/// Waits for the next notice of `pid`, answers it with `buttonId`, waits until it has gone and
/// returns its text; "" when none came.
std::string AnswerNextNotice(DWORD pid, int buttonId = IDOK);

}  // namespace e2e
