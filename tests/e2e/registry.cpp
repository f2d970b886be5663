#include "tests/e2e/registry.h"

#include "tests/shared_facts.h"

namespace e2e {

// One level at a time: a 32-bit program that makes two new levels at once below WOW6432Node gets
// them from Wine one WOW6432Node deeper, where no open finds them.
InstallSourceEntry::InstallSourceEntry(const std::string& value, DWORD type) {
  HKEY parent = nullptr, key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, facts::kUninstallParent.c_str(), 0, nullptr, 0,
                      KEY_CREATE_SUB_KEY, nullptr, &parent, nullptr) != ERROR_SUCCESS)
    return;
  if (RegCreateKeyExA(parent, facts::kGameEntry.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) == ERROR_SUCCESS) {
    RegCloseKey(key);
    written_ = OverwriteInstallSource(type, value + '\0');
  }
  RegCloseKey(parent);
}

InstallSourceEntry::~InstallSourceEntry() {
  RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, facts::kUninstallKey.c_str(), "InstallSource");
}

bool OverwriteInstallSource(DWORD type, const std::string& bytes) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, facts::kUninstallKey.c_str(), 0, KEY_SET_VALUE, &key) !=
      ERROR_SUCCESS)
    return false;
  const bool written =
      RegSetValueExA(key, "InstallSource", 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                     static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

}  // namespace e2e
