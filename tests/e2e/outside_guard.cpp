#include "tests/e2e/outside_guard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/disk.h"
#include "tests/e2e/watch.h"
#include "tests/shared_facts.h"

namespace e2e {
namespace {

// Full path -> "folder", "link", or a file's size and hash.
using Listing = std::map<std::string, std::string>;

// One spelling per path: full, with single separators (Windows scans code page 936 characters).
std::string FullPathOf(const std::string& path) {
  char full[4 * MAX_PATH] = {};
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  std::string result = length == 0 || length >= sizeof full ? path : std::string(full, length);
  while (result.size() > 3 && result.back() == '\\') result.pop_back();
  return result;
}

bool SamePath(const std::string& a, const std::string& b) {
  return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// `path` lies inside `folder` (not the folder itself). Both are full paths.
bool IsInside(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path[folder.size()] == '\\' &&
         SamePath(path.substr(0, folder.size()), folder);
}

// The temporary folder: GameFolder, the sleeper copies and the tests' own folders live there.
std::string TestDrive() {
  char temp[MAX_PATH] = {};
  const DWORD length = GetTempPathA(sizeof temp, temp);
  return FullPathOf(std::string(temp, length < sizeof temp ? length : 0));
}

// A file's size and FNV-1a hash: enough to tell any change, small enough to keep and print.
std::string Fingerprint(const std::string& path) {
  const std::string content = ReadWholeFile(path);
  std::uint32_t hash = 2166136261u;
  for (const unsigned char byte : content) hash = (hash ^ byte) * 16777619u;
  char text[64];
  std::snprintf(text, sizeof text, "file, %zu bytes, hash %08x", content.size(),
                static_cast<unsigned>(hash));
  return text;
}

// InstallSource as the program reads it: a REG_SZ or REG_EXPAND_SZ (expanded) up to its first
// NUL; empty when there is none.
std::string InstallSourceValue() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, facts::kUninstallKey.c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return "";
  DWORD type = 0, size = 0;
  std::string value;
  if (RegQueryValueExA(key, "InstallSource", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    value.assign(size + 1, '\0');
    RegQueryValueExA(key, "InstallSource", nullptr, nullptr,
                     reinterpret_cast<BYTE*>(value.data()), &size);
    value.resize(value.find('\0'));
  }
  RegCloseKey(key);
  if (type != REG_EXPAND_SZ || value.empty()) return value;
  std::string expanded(32768, '\0');
  if (ExpandEnvironmentStringsA(value.c_str(), expanded.data(),
                                static_cast<DWORD>(expanded.size())) == 0)
    return value;
  return expanded.substr(0, expanded.find('\0'));
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('\\')); }

class OutsideGuard : public testing::EmptyTestEventListener {
 public:
  OutsideGuard() {
    Watch().programStarting = [this](const std::string& exePath) { ProgramStarting(exePath); };
    Watch().programStarted = [this](const std::string& exePath, HANDLE process) {
      HANDLE own = nullptr;
      if (IsKestrova(exePath) && DuplicateHandle(GetCurrentProcess(), process,
                                                 GetCurrentProcess(), &own, SYNCHRONIZE, FALSE,
                                                 0))
        running_.push_back(own);
    };
    Watch().programEnded = [this] { ProgramEnded(); };
    Watch().changedByTest = [this](const std::string& path) { Refresh(FullPathOf(path)); };
    Watch().gameFolder = [this](const std::string& path, bool live) { GameFolder(path, live); };
  }

  void OnTestStart(const testing::TestInfo&) override {
    armed_ = false;
    components_.clear();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    ForgetPrograms();
    Check();
  }

 private:
  // The program may work on the Cross of the registry's folder (relative to its own folder, its
  // current directory) and of any game folder the folder dialog is given.
  void ProgramStarting(const std::string& exePath) {
    if (!IsKestrova(exePath)) return;  // a sleeper changes nothing
    const std::string value = InstallSourceValue();
    if (!value.empty()) {
      const bool relative = !(value.size() >= 2 && value[1] == ':') && value[0] != '\\';
      AddInstallFolder(relative ? FolderOf(exePath) + "\\" + value : value);
    }
    for (const std::string& game : games_) AddInstallFolder(game);
    if (armed_) return;  // another copy runs: its listing stands
    before_ = ListDrive();
    armed_ = true;
  }

  static bool IsKestrova(const std::string& exePath) {
    return SamePath(exePath.substr(exePath.rfind('\\') + 1), "Kestrova.exe");
  }

  // Once no copy runs any more, nothing but the test changes the drive: compare now, before the
  // test cleans up.
  void ProgramEnded() {
    for (HANDLE process : running_)
      if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) return;
    ForgetPrograms();
    Check();
  }

  void ForgetPrograms() {
    for (HANDLE process : running_) CloseHandle(process);
    running_.clear();
  }

  void AddInstallFolder(const std::string& folder) {
    components_.insert(FullPathOf(folder + "\\Cross"));
    components_.insert(FullPathOf(folder + "\\Cross111"));
  }

  void GameFolder(const std::string& path, bool live) {
    if (live) {
      games_.insert(path);
      if (armed_) {
        AddInstallFolder(path);
        Refresh(FullPathOf(FolderOf(path)));
      }
    } else {
      Check();  // while its folders are still there to compare
      games_.erase(path);
    }
  }

  bool Skipped(const std::string& path) const {
    for (const std::string& component : components_)
      if (SamePath(path, component) || IsInside(path, component)) return true;
    return false;
  }

  // Notes an entry found; answers whether to walk on into it: not into the folders left out.
  bool Add(const Found<char>& entry, Listing& listing) const {
    if (Skipped(entry.path)) return false;
    if (entry.IsLink()) listing[entry.path] = "link";
    else if (!entry.IsFolder()) listing[entry.path] = Fingerprint(entry.path);
    else listing[entry.path] = "folder";
    return true;
  }

  Listing ListDrive() const {
    Listing listing;
    WalkTree(drive_, [&](const Found<char>& entry) { return Add(entry, listing); });
    return listing;
  }

  // Takes the test's own change of `path` into the listing: the path with all below it, and the
  // folders above it that the change made.
  void Refresh(const std::string& path) {
    if (!armed_ || !IsInside(path, drive_)) return;
    for (auto it = before_.lower_bound(path);
         it != before_.end() && it->first.compare(0, path.size(), path) == 0;) {
      const bool below = it->first.size() == path.size() || it->first[path.size()] == '\\';
      it = below ? before_.erase(it) : std::next(it);
    }
    WalkFrom(path, [&](const Found<char>& entry) { return Add(entry, before_); });
    for (std::string above = FolderOf(path); IsInside(above, drive_); above = FolderOf(above)) {
      const DWORD made = GetFileAttributesA(above.c_str());
      if (before_.count(above) == 0 && !Skipped(above) && made != INVALID_FILE_ATTRIBUTES &&
          (made & FILE_ATTRIBUTE_DIRECTORY) != 0)
        before_[above] = "folder";
    }
  }

  // Making Cross makes every missing folder along its path, empty. The path is compared byte by
  // byte, as dbghelp splits it: at every byte 0x5C, the second byte of a character included.
  bool MadeAlongAComponentPath(const std::string& path, const std::string& what) const {
    if (what != "folder") return false;
    for (const std::string& component : components_)
      if (IsInside(component, path)) return true;
    return false;
  }

  void Check() {
    if (!armed_) return;
    armed_ = false;
    const Listing after = ListDrive();
    std::ostringstream changes;
    for (const auto& [path, what] : before_) {
      const auto now = after.find(path);
      if (now == after.end()) changes << "\n  gone: " << path << " (" << what << ")";
      else if (now->second != what)
        changes << "\n  changed: " << path << " (" << what << " -> " << now->second << ")";
    }
    for (const auto& [path, what] : after) {
      if (before_.count(path) == 0 && !MadeAlongAComponentPath(path, what))
        changes << "\n  new: " << path << " (" << what << ")";
    }
    EXPECT_TRUE(changes.str().empty())
        << "the program changed the test drive outside Cross and Cross111:" << changes.str();
  }

  const std::string drive_ = TestDrive();
  bool armed_ = false;
  Listing before_;
  std::set<std::string> components_;  // full paths of every Cross and Cross111 left out
  std::set<std::string> games_;       // live game folders
  std::vector<HANDLE> running_;       // the copies started since the listing
};

}  // namespace

void InstallOutsideGuard() {
  testing::UnitTest::GetInstance()->listeners().Append(new OutsideGuard);
}

}  // namespace e2e
