#pragma once
// The system message box, with the style bits and button ids the program passes and reads.

#include "platform/types.h"

namespace platform {

// MessageBoxA style bits: buttons in the lowest four bits, the icon in the next four.
constexpr unsigned kMbOk = 0x0;
constexpr unsigned kMbYesNo = 0x4;
constexpr unsigned kMbIconHand = 0x10;         // stop sign (MB_ICONERROR)
constexpr unsigned kMbIconQuestion = 0x20;
constexpr unsigned kMbIconExclamation = 0x30;  // MB_ICONWARNING
constexpr unsigned kMbIconAsterisk = 0x40;     // MB_ICONINFORMATION
constexpr unsigned kMbSystemModal = 0x1000;
constexpr unsigned kMbTaskModal = 0x2000;

// MessageBoxA results: the id of the button that closed the box.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  /// MessageBoxA(owner, text, caption, style): the id of the button that closed it (kIdOk ...
  /// kIdNo), or 0 when the box could not be shown. Returns when the box has been closed.
  virtual int ShowMessageBox(WindowHandle owner, const char* text, const char* caption,
                             unsigned style) = 0;
};

}  // namespace platform
