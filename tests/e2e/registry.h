#pragma once
// The game's uninstall entry, where the program looks for the install folder, as the tests set
// it. The machine's own value is kept aside for the whole run (tests/e2e/test_run.h), so that a
// case without one sees none.

#include <windows.h>

#include <string>

namespace e2e {

/// Sets InstallSource of the game's uninstall entry (HKLM, as a 32-bit program sees it) to `value`
/// for the object's lifetime; afterwards the value is deleted.
class InstallSourceEntry {
 public:
  explicit InstallSourceEntry(const std::string& value, DWORD type = REG_SZ);
  ~InstallSourceEntry();
  InstallSourceEntry(const InstallSourceEntry&) = delete;
  InstallSourceEntry& operator=(const InstallSourceEntry&) = delete;
  /// False when the value could not be written.
  bool Written() const { return written_; }

 private:
  bool written_ = false;
};

/// Overwrites InstallSource of the game's uninstall entry with exactly `bytes` of `type` (no NUL
/// added). The key must exist: an InstallSourceEntry made it and removes it again.
bool OverwriteInstallSource(DWORD type, const std::string& bytes);

}  // namespace e2e
