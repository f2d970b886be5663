/*
 * Implements the shared scenario steps. AddEntries turns ContentsOf-style lines into GameFolder
 * calls. The click and notice helpers drive the main window and its message boxes by posting
 * messages and then polling. OverwriteInstallSource rewrites the uninstall entry's value in place.
 * HeldOpen and ScopedVariable are holders whose destructors undo what their constructors set.
 * ClickThrough builds on ClickButton and AnswerNextNotice, so a disabled button stops it before
 * any notice is awaited.
 */
#include "tests/e2e/fault_steps.h"

#include "texts/texts.h"
#include "tests/shared_facts.h"

namespace e2e {

void AddEntries(const GameFolder& game, const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    const size_t equals = entry.find('=');
    // With no '=' the entry is a folder such as "Cross\\sub\\", and its last character, the
    // trailing backslash, is dropped. Otherwise the path ends at the first '=', so "a.dll=x=y"
    // writes "x=y".
    if (equals == std::string::npos) game.AddFolder(entry.substr(0, entry.size() - 1));
    else game.AddFile(entry.substr(0, equals), entry.substr(equals + 1));
  }
}

bool ClickButton(HWND window, int id) {
  HWND button = ControlOf(window, id);
  if (!button || !IsWindowEnabled(button)) {
    ADD_FAILURE() << "button " << id << " can't be clicked: " << Describe(button);
    return false;
  }
  // Posted, not sent, so the driver does not block while the click's handler shows a modal notice;
  // true only means the message was queued.
  PostMessageA(button, BM_CLICK, 0, 0);
  return true;
}

std::string AnswerNextNotice(DWORD pid, int buttonId) {
  HWND box = WaitForNotice(pid);
  if (!box) return "";
  const std::string text = NoticeText(box);
  AnswerNotice(box, buttonId);
  // Waiting until the box has gone or is hidden keeps the next call from finding this same box
  // again.
  WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); });
  return text;
}

std::string ButtonStates(HWND window) {
  return std::string("优化 ") + (IsWindowEnabled(ControlOf(window, ids::kOptimizeButton)) ? "on" : "off") +
         ", 还原 " + (IsWindowEnabled(ControlOf(window, ids::kRestoreButton)) ? "on" : "off");
}

void ClickThrough(const Process& app, HWND window, int button,
                  const std::vector<std::string>& notices, int answer, bool ends) {
  if (!ClickButton(window, button)) return;
  for (const std::string& notice : notices) {
    // Only the overwrite question gets the caller's answer; every other notice is dismissed with
    // IDOK.
    const bool asked = notice == texts::kOverwriteBackup;
    EXPECT_EQ(AnswerNextNotice(app.Id(), asked ? answer : IDOK), notice);
  }
  if (ends) {
    EXPECT_EQ(app.WaitForExit(), 0u);
  } else {
    // A notice that shows up within 300 ms after the expected ones fails the case.
    EXPECT_TRUE(StaysTrue([&] { return !FindNotice(app.Id()); }, Millis{300}));
    EXPECT_TRUE(IsWindowVisible(window));
  }
}

bool OverwriteInstallSource(DWORD type, const std::string& bytes) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, facts::kUninstallKey.c_str(), 0, KEY_SET_VALUE, &key) !=
      ERROR_SUCCESS)
    return false;
  // The length is exactly bytes.size(), so a string type is stored without a terminating NUL
  // unless `bytes` holds one.
  const bool written =
      RegSetValueExA(key, "InstallSource", 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                     static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

HeldOpen::HeldOpen(const std::string& path, DWORD share)
    : handle_(CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}

HeldOpen::~HeldOpen() {
  if (Held()) CloseHandle(handle_);
}

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name) {
  // A zero size is taken as unset, so earlier_ stays empty and the destructor deletes the
  // variable.
  const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  if (size > 0) {
    std::string earlier(size, '\0');
    // Given enough room, the call returns the length without the terminator, which trims the
    // buffer to the value.
    earlier.resize(GetEnvironmentVariableA(name, earlier.data(), size));
    earlier_ = earlier;
  }
  SetEnvironmentVariableA(name, value.c_str());
}

ScopedVariable::~ScopedVariable() {
  // Passing nullptr deletes the variable, so one that was unset before is unset again.
  SetEnvironmentVariableA(name_.c_str(), earlier_ ? earlier_->c_str() : nullptr);
}

}  // namespace e2e
