/*
 * Shows a notice with the default caption when none is given, adds task modality unless system
 * modality was asked for, and maps the box's result onto Answer.
 */
#include "ui/notices.h"

#include "texts/texts.h"

namespace ui {

unsigned SystemStyleFor(unsigned style) {
  return (style & platform::kMbSystemModal) ? style : style | platform::kMbTaskModal;
}

// Results from kIdOk to kIdNo are cast straight across because Answer uses the same numbering; 0
// from a box that failed falls to Ok.
Answer AnswerFor(int messageBoxResult) {
  if (messageBoxResult >= platform::kIdOk && messageBoxResult <= platform::kIdNo)
    return static_cast<Answer>(messageBoxResult);
  return Answer::Ok;
}

Answer Notices::ShowNotice(const std::string& text, unsigned style, const char* caption,
                        platform::WindowHandle owner) {
  const char* shownCaption = caption ? caption : texts::kNoticeCaption;
  return AnswerFor(
      boxes_.ShowMessageBox(owner, text.c_str(), shownCaption, SystemStyleFor(style)));
}

}  // namespace ui
