/*
 * Prepares a GoogleTest run: it parses the flags, picks the host, stops unless UnderWine() is true
 * or the process token is elevated, and then registers a global environment that guards the game's
 * InstallSource value. The environment's SetUp first replays any copy an earlier run left. It then
 * records in a side key whether the game's key existed and copies the value there, and only after
 * that deletes the value. TearDown restores the value from the side key and then deletes the side
 * key. The side key's presence at start therefore means that a restore is still owed.
 */
#include "tests/e2e/test_run.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/disk.h"
#include "tests/e2e/host.h"
#include "tests/shared_facts.h"

namespace e2e {
namespace {

// The wide calls copy a value's stored bytes exactly, whatever the code page can hold. The keys
// are named as the ANSI calls of the program and the tests name them.
std::wstring GameKey() { return Wide(facts::kUninstallKey); }
std::wstring ParentKey() { return Wide(facts::kUninstallParent); }
// A sibling of the game's key under the same parent, so Write can create it through ChildOf one
// level below ParentKey.
std::wstring AsideKey() { return ParentKey() + L"\\KestrovaTestsKeptAside"; }
constexpr wchar_t kValue[] = L"InstallSource";
constexpr wchar_t kKeyExisted[] = L"KeyExisted";  // a DWORD: 1 when the game's key existed

// Holds the type and the raw bytes so a value can be written back exactly as read; present stays
// false when the value could not be read.
struct Value {
  bool present = false;
  DWORD type = REG_NONE;
  std::string bytes;
};

bool KeyExists(const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
    return false;
  RegCloseKey(opened);
  return true;
}

Value Read(const std::wstring& key, const wchar_t* name) {
  Value value;
  DWORD size = 0;
  // The first call passes no buffer and only learns the size; RRF_NOEXPAND keeps expandable
  // strings unexpanded so the copy matches what was stored.
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &value.type,
                   nullptr, &size) != ERROR_SUCCESS)
    return value;
  value.bytes.resize(size);
  value.present = RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND,
                               &value.type, value.bytes.data(), &size) == ERROR_SUCCESS;
  // The second call may report fewer bytes than the first, so the buffer is trimmed to what was
  // actually written.
  value.bytes.resize(size);
  return value;
}

// One level at a time below the uninstall key, which Windows always has (see InstallSourceEntry).
bool Write(const std::wstring& child, const wchar_t* name, const Value& value) {
  HKEY parent = nullptr, key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, ParentKey().c_str(), 0, nullptr, 0, KEY_CREATE_SUB_KEY,
                      nullptr, &parent, nullptr) != ERROR_SUCCESS)
    return false;
  bool written = false;
  if (RegCreateKeyExW(parent, child.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) == ERROR_SUCCESS) {
    written = RegSetValueExW(key, name, 0, value.type,
                             reinterpret_cast<const BYTE*>(value.bytes.data()),
                             static_cast<DWORD>(value.bytes.size())) == ERROR_SUCCESS;
    RegCloseKey(key);
  }
  RegCloseKey(parent);
  return written;
}

// Assumes `key` begins with ParentKey() and a backslash; for AsideKey() it yields
// "KestrovaTestsKeptAside".
std::wstring ChildOf(const std::wstring& key) { return key.substr(ParentKey().size() + 1); }

class GameEntryGuard : public testing::Environment {
 public:
  void SetUp() override {
    if (KeyExists(AsideKey())) {
      PutBack();
      std::printf("put back the game's InstallSource that an earlier run kept aside\n");
    }
    // Recorded before anything changes, so PutBack can delete a game key that the tests created.
    const DWORD existed = KeyExists(GameKey()) ? 1 : 0;
    const Value own = Read(GameKey(), kValue);
    // Four bytes taken from the DWORD's own memory, stored as REG_DWORD.
    const Value flag{true, REG_DWORD, std::string(reinterpret_cast<const char*>(&existed), 4)};
    // If either copy fails, the process exits with code 2 before the deletion below, so the value
    // is never deleted without a copy kept aside.
    if (!Write(ChildOf(AsideKey()), kKeyExisted, flag) ||
        (own.present && !Write(ChildOf(AsideKey()), kValue, own))) {
      std::fprintf(stderr, "could not keep the game's InstallSource aside: stopping\n");
      std::exit(2);
    }
    // The result is ignored: when the value or the key is absent, there is simply nothing to
    // delete.
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, GameKey().c_str(), kValue);
  }

  void TearDown() override { PutBack(); }

 private:
  static void PutBack() {
    const Value existed = Read(AsideKey(), kKeyExisted);
    const Value own = Read(AsideKey(), kValue);
    if (own.present) {
      // Write recreates the game's key if a test removed it.
      Write(ChildOf(GameKey()), kValue, own);
    } else {
      RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, GameKey().c_str(), kValue);
      // A stored 0 means the key did not exist before the run, so a key the tests made is removed
      // too.
      if (existed.present && existed.bytes[0] == 0)
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, GameKey().c_str());
    }
    // Deleted last, so a run that dies earlier inside PutBack leaves the copy for the next SetUp
    // to replay.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, AsideKey().c_str());
  }
};

// Answers false when the token cannot be opened or queried.
bool Elevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool elevated =
      GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
      elevation.TokenIsElevated != 0;
  CloseHandle(token);
  return elevated;
}

}  // namespace

bool StartTestRun(int* argc, char** argv) {
  testing::InitGoogleTest(argc, argv);
  ChooseHost(argc, argv);
  if (!UnderWine() && !Elevated()) {
    std::fprintf(stderr,
                 "Run this from an administrator prompt: Kestrova.exe asks for administrator "
                 "rights, and the tests write the game's uninstall entry under "
                 "HKEY_LOCAL_MACHINE.\n");
    return false;
  }
  // GoogleTest takes ownership of the environment and calls its SetUp before the first case and
  // its TearDown after the last.
  testing::AddGlobalTestEnvironment(new GameEntryGuard);
  return true;
}

}  // namespace e2e
