#pragma once
// Steps shared by the switch, fault, hostile-input and concurrent-start scenarios: laying out a
// game folder, clicking a button as a person can (only while it is enabled), answering each
// notice as it comes, holding a handle the way another program would, and setting an environment
// variable for one case.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e {

/// Adds `entries` below the game folder, in ContentsOf's notation: "x\\" makes a folder,
/// "x=content" a file.
void AddEntries(const GameFolder& game, const std::vector<std::string>& entries);

/// Names each case of a parameterised test after its row's `name`, which must be made of letters,
/// digits and underscores.
template <typename Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

/// Clicks the main window's button `id` (BM_CLICK). A person can't click a disabled button, so
/// that is a test failure and nothing is clicked.
bool ClickButton(HWND window, int id);
/// Waits for the next notice of `pid`, answers it with `buttonId`, waits until it has gone and
/// returns its text; "" when none came.
std::string AnswerNextNotice(DWORD pid, int buttonId = IDOK);
/// The buttons' states as "优化 on, 还原 off".
std::string ButtonStates(HWND window);
/// Clicks `button` and answers the notices that come, checking each against `notices` in order:
/// the overwrite question with `answer`, every other notice with OK. Then checks the ending: with
/// `ends` the program exits with code 0; otherwise its window stays open with no notice left.
void ClickThrough(const Process& app, HWND window, int button,
                  const std::vector<std::string>& notices, int answer, bool ends);

/// Overwrites InstallSource of the game's uninstall entry with exactly `bytes` of `type` (no NUL
/// added). The key must exist: an InstallSourceEntry made it and removes it again.
bool OverwriteInstallSource(DWORD type, const std::string& bytes);

/// A handle another program holds on a file or folder (CreateFileA) until the object goes.
class HeldOpen {
 public:
  /// `share` is the FILE_SHARE_* mask; a folder is opened with FILE_FLAG_BACKUP_SEMANTICS.
  HeldOpen(const std::string& path, DWORD share);
  ~HeldOpen();
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

/// Sets an environment variable of the driver (so of the Kestrova it starts) for the object's
/// lifetime, and then gives it back its earlier value, or none, however the case ended.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> earlier_;
};

}  // namespace e2e
