#pragma once
// Notices: task-modal message boxes with the caption "信息：" and no owner.

#include <string>

#include "platform/message_boxes.h"

namespace ui {

// Styles the program passes.
// OK, stop sign (16): failures.
constexpr unsigned kStyleStop = platform::kMbOk | platform::kMbIconHand;
// Yes and No, question mark (36): the one question.
constexpr unsigned kStyleQuestion = platform::kMbYesNo | platform::kMbIconQuestion;
// OK, exclamation mark (48): refusals.
constexpr unsigned kStyleExclamation = platform::kMbOk | platform::kMbIconExclamation;
// OK, information sign (64): successes.
constexpr unsigned kStyleInformation = platform::kMbOk | platform::kMbIconAsterisk;

// Answer codes: the MessageBoxA result less one (IDOK 1 is 0 ... IDNO 7 is 6).
constexpr int kAnswerOk = platform::kIdOk - 1;
constexpr int kAnswerYes = platform::kIdYes - 1;
constexpr int kAnswerNo = platform::kIdNo - 1;

/// The style handed to MessageBoxA: MB_TASKMODAL added unless the style is MB_SYSTEMMODAL.
unsigned SystemStyleFor(unsigned style);
/// The answer code for a MessageBoxA result: IDOK 0 ... IDNO 6; anything else, failure
/// included, 0.
int AnswerCodeFor(int messageBoxResult);

class Notices {
 public:
  explicit Notices(platform::MessageBoxes& boxes) : boxes_(boxes) {}
  /// Shows the notice and returns the answer code once the user has closed it. Without a
  /// caption the caption is "信息：".
  int ShowNotice(const std::string& text, unsigned style, const char* caption = nullptr,
                 platform::WindowHandle owner = nullptr);

 private:
  platform::MessageBoxes& boxes_;
};

}  // namespace ui
