// The folder operations' Windows calls, ANSI variants, each answering what the call answered.
#include <windows.h>
#include <shlwapi.h>

#include <cstring>

// shlwapi.h maps these names to their A/W variants; here they are the interface's own methods,
// and a renamed method would call itself instead of the shell function.
#undef PathFileExists
#undef PathIsDirectory
#undef PathIsDirectoryEmpty

#include "platform/win32/dll_search.h"
#include "platform/win32/win32_platform.h"

namespace platform {
namespace {

// The numbers the logic reads from the file calls are the system's own.
static_assert(kFileAttributeDirectory == FILE_ATTRIBUTE_DIRECTORY &&
              kFileAttributeReparsePoint == FILE_ATTRIBUTE_REPARSE_POINT &&
              kInvalidFileAttributes == INVALID_FILE_ATTRIBUTES && kMaxPath == MAX_PATH);

using MakeSureDirectoryPathExistsFn = BOOL(WINAPI*)(PCSTR);

// An ANSI path names at most MAX_PATH - 1 characters, and a code page 936 character takes at most
// two bytes: a longer text fails every call on Windows, so it is answered here as a failure. Wine
// would not fail it: it cuts the length of an ANSI path to 16 bits, so a text of 65,544 bytes
// names its first 8 ("C:\users"), and the folder calls would work on that.
bool Fits(const std::string& path) { return path.size() < 2 * MAX_PATH; }

// cFileName is a fixed array; never read past it even if Windows left it unterminated.
std::string NameOf(const WIN32_FIND_DATAA& data) {
  return std::string(data.cFileName, strnlen(data.cFileName, sizeof(data.cFileName)));
}

// "\\?\C:\x" is "C:\x" and "\\?\UNC\server\share" is "\\server\share"; any other final path
// keeps its prefix, which the ANSI calls take as it stands.
std::string WithoutLongPathPrefix(const std::string& path) {
  const std::string prefix = "\\\\?\\", unc = prefix + "UNC\\";
  if (path.compare(0, unc.size(), unc) == 0) return "\\\\" + path.substr(unc.size());
  const bool drive = path.size() > prefix.size() + 1 && path[prefix.size() + 1] == ':';
  if (path.compare(0, prefix.size(), prefix) == 0 && drive) return path.substr(prefix.size());
  return path;
}

class Win32FileSystem : public FileSystem {
 public:
  int PathFileExists(const std::string& path) override {
    return Fits(path) ? PathFileExistsA(path.c_str()) : 0;
  }

  unsigned PathIsDirectory(const std::string& path) override {
    return Fits(path) ? static_cast<unsigned>(PathIsDirectoryA(path.c_str())) : 0;
  }

  int PathIsDirectoryEmpty(const std::string& path) override {
    return Fits(path) ? PathIsDirectoryEmptyA(path.c_str()) : 0;
  }

  // dbghelp is loaded from the system folder only and never linked: a dbghelp.dll planted
  // beside the exe (which runs as administrator) must not be picked up.
  // Wine's dbghelp copies each prefix of the path into a MAX_PATH byte buffer without checking
  // its length, so a longer path (a registry value, say) overran its stack and ended the
  // program. No ANSI call creates such a path anyway.
  int MakeSureDirectoryPathExists(const std::string& path) override {
    if (path.size() >= MAX_PATH) return 0;
    HMODULE dbghelp = LoadSystemDll("dbghelp.dll");
    if (dbghelp == nullptr) return 0;
    FARPROC proc = GetProcAddress(dbghelp, "MakeSureDirectoryPathExists");
    int result = 0;
    if (proc != nullptr) {
      // Through void(*)() so the compiler accepts the change of function type.
      auto makeSure = reinterpret_cast<MakeSureDirectoryPathExistsFn>(
          reinterpret_cast<void (*)()>(proc));
      result = makeSure(path.c_str());
    }
    FreeLibrary(dbghelp);
    return result;
  }

  bool MoveFileTo(const std::string& from, const std::string& to) override {
    return Fits(from) && Fits(to) && MoveFileA(from.c_str(), to.c_str()) != 0;
  }

  bool FindFiles(const std::string& pattern, std::vector<FoundEntry>* entries) override {
    if (!Fits(pattern)) return false;
    WIN32_FIND_DATAA data = {};
    HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
      entries->push_back({NameOf(data), data.dwFileAttributes});
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return true;
  }

  bool DeleteOneFile(const std::string& path) override {
    return Fits(path) && DeleteFileA(path.c_str()) != 0;
  }

  bool RemoveOneDirectory(const std::string& path) override {
    return Fits(path) && RemoveDirectoryA(path.c_str()) != 0;
  }

  unsigned long GetPathAttributes(const std::string& path) override {
    return Fits(path) ? GetFileAttributesA(path.c_str()) : INVALID_FILE_ATTRIBUTES;
  }

  // No FILE_SHARE_DELETE: while the handle is open nobody renames or deletes the entry. Listing
  // access, not DELETE, for a folder that is to be listed: Wine's FindFirstFileA doesn't share
  // deletion and fails on a folder held open with DELETE access.
  EntryHandle OpenEntry(const std::string& path, OpenFor purpose) override {
    if (!Fits(path)) return kNoEntry;
    const DWORD access = (purpose == OpenFor::kDeletion ? DELETE : FILE_LIST_DIRECTORY) |
                         FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS |
                        (purpose == OpenFor::kKeeping ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE entry = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, flags, nullptr);
    return entry == INVALID_HANDLE_VALUE ? kNoEntry : reinterpret_cast<EntryHandle>(entry);
  }

  bool ReadEntryInfo(EntryHandle entry, EntryInfo* info) override {
    BY_HANDLE_FILE_INFORMATION data = {};
    if (!GetFileInformationByHandle(HandleOf(entry), &data)) return false;
    info->attributes = data.dwFileAttributes;
    info->volume = data.dwVolumeSerialNumber;
    info->index = (static_cast<unsigned long long>(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
    return true;
  }

  std::string FinalPathOf(EntryHandle entry) override {
    char path[2 * MAX_PATH + 8];
    const DWORD length = GetFinalPathNameByHandleA(HandleOf(entry), path, sizeof(path),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= sizeof(path)) return "";
    return WithoutLongPathPrefix(std::string(path, length));
  }

  bool DeleteEntry(EntryHandle entry) override {
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return SetFileInformationByHandle(HandleOf(entry), FileDispositionInfo, &disposition,
                                      sizeof(disposition)) != 0;
  }

  void CloseEntry(EntryHandle entry) override { CloseHandle(HandleOf(entry)); }

 private:
  static HANDLE HandleOf(EntryHandle entry) { return reinterpret_cast<HANDLE>(entry); }
};

}  // namespace

std::unique_ptr<FileSystem> NewWin32FileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace platform
