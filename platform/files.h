#pragma once
// The file-system calls of the folder operations. One method per Windows call (ANSI variants);
// each answers what the call answered, nothing more.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr unsigned long kFileAttributeDirectory = 0x10;       // FILE_ATTRIBUTE_DIRECTORY
constexpr unsigned long kFileAttributeReparsePoint = 0x400;   // FILE_ATTRIBUTE_REPARSE_POINT
constexpr unsigned long kInvalidFileAttributes = 0xFFFFFFFF;  // INVALID_FILE_ATTRIBUTES
constexpr unsigned kPathIsDirectoryAnswer = 16;  // what PathIsDirectoryA answers for a folder
constexpr unsigned kMaxPath = 260;               // MAX_PATH, in characters

struct FoundEntry {
  std::string name;          // cFileName
  unsigned long attributes;  // dwFileAttributes
};

/// An open file or folder (a HANDLE from CreateFileA); kNoEntry when the open failed.
using EntryHandle = std::uintptr_t;
constexpr EntryHandle kNoEntry = 0;

/// What an entry is opened for. Every open shares reading and writing but not deletion: while the
/// handle is open no other program can rename or delete the entry, and NTFS refuses to rename any
/// folder above it.
enum class OpenFor {
  kListing,   // FILE_LIST_DIRECTORY: the entry itself; a link is not followed
  kDeletion,  // DELETE: the entry itself; a link is not followed
  kKeeping,   // FILE_LIST_DIRECTORY: what the path leads to, through every link
};

/// GetFileInformationByHandle: the entry's own attributes and its identity on the machine.
struct EntryInfo {
  unsigned long attributes = 0;  // dwFileAttributes
  unsigned long volume = 0;      // dwVolumeSerialNumber
  unsigned long long index = 0;  // nFileIndexHigh, nFileIndexLow
  bool SameEntry(const EntryInfo& other) const {
    return volume == other.volume && index == other.index;
  }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// PathFileExistsA: 1 when a file or folder of that path exists, else 0.
  virtual int PathFileExists(const std::string& path) = 0;
  /// PathIsDirectoryA: its raw result (16 for a folder, 0 otherwise).
  virtual unsigned PathIsDirectory(const std::string& path) = 0;
  /// PathIsDirectoryEmptyA: 1 for an existing folder without entries, else 0.
  virtual int PathIsDirectoryEmpty(const std::string& path) = 0;
  /// MakeSureDirectoryPathExists from the system folder's dbghelp; 0 when it can't be loaded.
  virtual int MakeSureDirectoryPathExists(const std::string& path) = 0;
  /// MoveFileA: true on success.
  virtual bool MoveFileTo(const std::string& from, const std::string& to) = 0;
  /// FindFirstFileA on the pattern, FindNextFileA until it fails, FindClose. Every entry is
  /// appended (including "." and ".."); false when FindFirstFileA failed.
  virtual bool FindFiles(const std::string& pattern, std::vector<FoundEntry>* entries) = 0;
  /// DeleteFileA: true on success.
  virtual bool DeleteOneFile(const std::string& path) = 0;
  /// RemoveDirectoryA: true on success.
  virtual bool RemoveOneDirectory(const std::string& path) = 0;
  /// GetFileAttributesA: the attributes of the path's own last component, kInvalidFileAttributes
  /// when it can't be read (missing, say). A junction or a symbolic link is not followed: it
  /// answers its own attributes, kFileAttributeReparsePoint set. Links above it are followed.
  virtual unsigned long GetPathAttributes(const std::string& path) = 0;

  // Working through handles: what a handle names can't be swapped while it is open.

  /// CreateFileA with FILE_FLAG_BACKUP_SEMANTICS (folders too), FILE_FLAG_OPEN_REPARSE_POINT
  /// unless kKeeping, sharing reading and writing only.
  virtual EntryHandle OpenEntry(const std::string& path, OpenFor purpose) = 0;
  /// GetFileInformationByHandle: false when it fails.
  virtual bool ReadEntryInfo(EntryHandle entry, EntryInfo* info) = 0;
  /// GetFinalPathNameByHandleA (normalized, with the drive letter): the path with every link
  /// resolved, without its "\\?\" prefix ("\\?\UNC\" becomes "\\"); empty when it fails.
  virtual std::string FinalPathOf(EntryHandle entry) = 0;
  /// SetFileInformationByHandle(FileDispositionInfo): the entry goes when its handle is closed. A
  /// link goes as a link; a folder only when empty; a read-only file refuses. Needs kDeletion.
  virtual bool DeleteEntry(EntryHandle entry) = 0;
  /// CloseHandle.
  virtual void CloseEntry(EntryHandle entry) = 0;
};

}  // namespace platform
