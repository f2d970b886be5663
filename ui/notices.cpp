#include "ui/notices.h"

#include "app/texts.h"

namespace ui {

unsigned SystemStyleFor(unsigned style) {
  return (style & platform::kMbSystemModal) ? style : style | platform::kMbTaskModal;
}

int AnswerCodeFor(int messageBoxResult) {
  if (messageBoxResult >= platform::kIdOk && messageBoxResult <= platform::kIdNo)
    return messageBoxResult - platform::kIdOk;
  return kAnswerOk;
}

int Notices::ShowNotice(const std::string& text, unsigned style, const char* caption,
                        platform::WindowHandle owner) {
  const char* shownCaption = caption ? caption : texts::kNoticeCaption;
  return AnswerCodeFor(
      boxes_.ShowMessageBox(owner, text.c_str(), shownCaption, SystemStyleFor(style)));
}

}  // namespace ui
