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

/// The button the player closed a notice with, numbered as Windows numbers it (IDOK ... IDNO).
enum class Answer {
  Ok = platform::kIdOk,
  Cancel = platform::kIdCancel,
  Abort,
  Retry,
  Ignore,
  Yes = platform::kIdYes,
  No = platform::kIdNo,
};

/// The style handed to MessageBoxA: MB_TASKMODAL added unless the style is MB_SYSTEMMODAL.
unsigned SystemStyleFor(unsigned style);
/// The answer a MessageBoxA result stands for; anything else, a box that could not be shown (0)
/// included, counts as Ok.
Answer AnswerFor(int messageBoxResult);

class Notices {
 public:
  explicit Notices(platform::MessageBoxes& boxes) : boxes_(boxes) {}
  /// Shows the notice and returns the player's answer once it has been closed. Without a
  /// caption the caption is "信息：".
  Answer ShowNotice(const std::string& text, unsigned style, const char* caption = nullptr,
                 platform::WindowHandle owner = nullptr);

 private:
  platform::MessageBoxes& boxes_;
};

}  // namespace ui
