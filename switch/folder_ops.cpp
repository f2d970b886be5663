#include "switch/folder_ops.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace {

using platform::kFileAttributeDirectory;
using platform::kFileAttributeReparsePoint;
using platform::kInvalidFileAttributes;

// An ANSI path holds fewer than MAX_PATH characters and every level adds at least two ("\x"),
// so no folder the calls can reach lies deeper than this below the one being deleted. A listing
// can't make the deletion go further, whatever it holds.
constexpr int kMaxDepth = platform::kMaxPath;

// A drive's root however it is spelt ("C:", "C:\", "C:\\", "C:/", "C:\."), and the same without
// a drive ("\" is the current drive's root, "." the current folder): nothing but separators and
// dots after an optional drive. The first byte is not looked at, so any drive letter counts.
bool NamesARoot(const std::string& path) {
  const std::string::size_type start = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  return path.find_first_not_of("\\/.", start) == std::string::npos;
}

// Code page 936: a lead byte and the trail byte after it are one character. A trail byte may be
// 0x5C, the backslash, which is then no separator.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// "CON", "nul.txt", "com1 .log": in any folder these name a device, not the entry.
bool NamesADevice(const std::string& name) {
  std::string base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

// Whether a listed name, joined to its folder, names that entry and nothing else. Windows never
// lists anything else, but Wine hands over Linux names as they stand, and Win32 reads more than a
// name into a path: separators and the drive or stream colon, "." and "..", trailing dots and
// spaces (dropped, so "..." is the folder itself and "a." is "a"), wildcards in a search
// pattern, the characters no Windows name holds, and device names. A lead byte at the very end
// would take the backslash joined after it for its second byte.
bool IsOneName(const std::string& name) {
  if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
  for (std::string::size_type i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (IsLeadByte(c) && i + 1 == name.size()) return false;
    if (IsLeadByte(c) && IsTrailByte(name[i + 1])) {
      ++i;
      continue;
    }
    if (c < 0x20 || std::strchr("\\/:*?\"<>|", c) != nullptr) return false;
  }
  return !NamesADevice(name);
}

}  // namespace

bool FolderOps::FileExists(const std::string& path) { return fs_.PathFileExists(path) == 1; }

// Only the directory attribute itself counts; any other non-zero answer is not a folder.
bool FolderOps::IsDirectory(const std::string& path) {
  return fs_.PathIsDirectory(path) == platform::kPathIsDirectoryAnswer;
}

bool FolderOps::IsDirectoryEmpty(const std::string& path) {
  return fs_.PathIsDirectoryEmpty(path) != 0;
}

bool FolderOps::IsLink(const std::string& path) {
  const unsigned long attributes = fs_.GetPathAttributes(path);
  return attributes != kInvalidFileAttributes && (attributes & kFileAttributeReparsePoint) != 0;
}

// MakeSureDirectoryPathExists treats what follows the last backslash as a file name, so a
// trailing backslash makes it create the last folder too. Only the last byte is looked at.
bool FolderOps::MakeDirectoryPath(const std::string& path) {
  const bool endsInBackslash = !path.empty() && path.back() == '\\';
  return fs_.MakeSureDirectoryPathExists(endsInBackslash ? path : path + "\\") != 0;
}

bool FolderOps::RenamePath(const std::string& from, const std::string& to) {
  return fs_.MoveFileTo(from, to);
}

// The program runs as administrator, so the refusals guard against emptying a whole drive.
bool FolderOps::DeleteDirectoryTree(const std::string& path) {
  const std::string::size_type start = path.find_first_not_of(' ');
  const std::string folder = start == std::string::npos ? "" : path.substr(start);
  if (NamesARoot(folder)) return false;
  return RemoveTree(folder, kMaxDepth);
}

bool FolderOps::RemoveEmptyDirectory(const std::string& path) {
  return fs_.RemoveOneDirectory(path);
}

// The path's own attributes decide, read without following a link: a junction or a folder
// symbolic link (Cross itself, or one met inside) is removed as a link and never listed, since
// emptying through it would reach data anywhere on the machine. Links above the path are
// followed as usual. A missing path or a file is no folder to remove.
bool FolderOps::RemoveTree(const std::string& folder, int levelsBelow) {
  const unsigned long attributes = fs_.GetPathAttributes(folder);
  if (attributes == kInvalidFileAttributes || (attributes & kFileAttributeDirectory) == 0)
    return false;
  if ((attributes & kFileAttributeReparsePoint) == 0 && levelsBelow > 0)
    EmptyFolder(folder, levelsBelow - 1);
  return fs_.RemoveOneDirectory(folder);
}

// Lists the whole folder before deleting anything, then works depth first. Inner results are
// not looked at: what can't be removed stays, and so do the folders above it. So does an entry
// whose name is not one path component: joined, it would name something else. A name listed
// twice is worked on once, so every path is listed at most once and the work grows with the
// entries there are, never with the depth alone.
void FolderOps::EmptyFolder(const std::string& folder, int levelsBelow) {
  std::vector<platform::FoundEntry> entries;
  fs_.FindFiles(folder + "\\*.*", &entries);  // a failed search leaves nothing to work on
  std::set<std::string> seen;
  for (const platform::FoundEntry& entry : entries) {
    if (!IsOneName(entry.name) || !seen.insert(entry.name).second) continue;  // "." and ".." too
    const std::string path = folder + "\\" + entry.name;
    if ((entry.attributes & kFileAttributeDirectory) != 0) {
      RemoveTree(path, levelsBelow);
    } else {
      fs_.DeleteOneFile(path);
    }
  }
}
