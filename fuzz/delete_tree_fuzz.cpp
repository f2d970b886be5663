// DeleteDirectoryTree over the fake file system: the empty text and every spelling of a drive's
// root (or of the current folder), leading spaces or not, is refused with nothing touched;
// anything else removes only what lies inside the folder it names exactly as given, never what a
// link at or inside that folder points to, and answers true only when that folder is gone.
//
// Input: the path; after a NUL, optionally a name that the listing of C:\game\Cross gives
// besides its entries (Wine lists Linux names as they stand). Whatever that name, every path
// the deletion hands to Windows is C:\game\Cross or lies inside it, as Windows reads it.

#include <cstdint>
#include <string>
#include <vector>

#include "folders/folder_ops.h"
#include "fuzz/gbk_text.h"
#include "tests/fakes/fake_file_system.h"

namespace {

const char kLink[] = "C:\\game\\Cross\\link";
const char kLinkTarget[] = "C:\\keep";

void MakeDisk(FakeFileSystem& disk) {
  disk.AddFile("C:\\game\\Cross\\a.dll");
  disk.AddFile("C:\\game\\Cross\\sub\\b.dll");
  disk.AddFile("C:\\game\\Cross111\\old.dll");
  disk.AddFile("C:\\keep\\c.dll");
  disk.AddFolderLink(kLink, kLinkTarget);
  disk.AddFile("D:\\d.dll");
}

// After the leading spaces: nothing, or an optional drive ("X:") followed only by separators and
// dots ("C:", "C:\", "C:\\", "C:/", "C:\.", "\", "."): a drive's root or the current folder.
bool NamesARoot(const std::string& rest) {
  const size_t start = rest.size() >= 2 && rest[1] == ':' ? 2 : 0;
  return rest.find_first_not_of("\\/.", start) == std::string::npos;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::string WithoutTrailingBackslashes(std::string path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

// The folder a path names on the fake disk: a path through the link names a folder of its
// target. (The link itself is removed as a link.)
std::string FolderNamed(const std::string& path) {
  if (StartsWith(path, std::string(kLink) + "\\"))
    return kLinkTarget + path.substr(std::string(kLink).size());
  return path;
}

const char kCross[] = "C:\\game\\Cross";

// The listing of Cross gives `name` too, as a folder or as a file.
struct ListsName : FakeFileSystem {
  std::string name;
  unsigned long attributes = kDirectory;
  bool FindFiles(const std::string& pattern, std::vector<platform::FoundEntry>* entries) override {
    const bool found = FakeFileSystem::FindFiles(pattern, entries);
    if (pattern == std::string(kCross) + "\\*.*") entries->push_back({name, attributes});
    return found;
  }
};

// How Windows reads a path in code page 936: a lead byte (0x81-0xFE) takes the byte after it,
// whatever it is. True when `rest` is one or more names, each followed by a separator, that
// Windows reads as names: no other separator, colon or wildcard, not ".", "..", or ending in a
// dot or a space (which Windows drops).
bool WindowsReadsNames(const std::string& rest) {
  std::string name;
  for (size_t at = 0; at < rest.size(); ++at) {
    const auto c = static_cast<unsigned char>(rest[at]);
    if (c >= 0x81 && c <= 0xFE && at + 1 < rest.size()) {
      name += rest.substr(at++, 2);
    } else if (c == '\\') {
      if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
      name.clear();
    } else if (c < 0x20 || c == '/' || c == ':' || c == '*' || c == '?') {
      return false;
    } else {
      name += rest[at];
    }
  }
  return name.empty();
}

// Every path a call was given: C:\game\Cross itself, its listing, or names inside it.
void CheckCallsStayInCross(const FakeFileSystem& disk) {
  const std::string cross = kCross;
  for (const std::string& call : disk.calls) {
    std::string path = call.substr(call.find(' ') + 1);
    const std::string listing = "\\*.*";
    if (path.size() >= listing.size() &&
        path.compare(path.size() - listing.size(), listing.size(), listing) == 0)
      path.resize(path.size() - listing.size());
    if (path == cross) continue;
    fuzz::Check(StartsWith(path, cross + "\\"));
    fuzz::Check(WindowsReadsNames(path.substr(cross.size() + 1) + "\\"));
  }
}

void CheckListedName(const std::string& name) {
  for (const unsigned long attributes : {FakeFileSystem::kDirectory, FakeFileSystem::kArchive}) {
    ListsName disk;
    MakeDisk(disk);
    disk.name = name;
    disk.attributes = attributes;
    const std::vector<std::string> outside = disk.ListTree("C:\\keep");
    FolderOps(disk).DeleteDirectoryTree(kCross);
    CheckCallsStayInCross(disk);
    fuzz::Check(disk.ListTree("C:\\keep") == outside);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string path = input.substr(0, input.find('\0'));
  if (path.size() < input.size()) {
    const std::string rest = input.substr(path.size() + 1);
    CheckListedName(rest.substr(0, rest.find('\0')));
  }
  FakeFileSystem disk;
  MakeDisk(disk);
  const std::vector<std::string> before = disk.ListTree();
  FolderOps ops(disk);

  const bool removed = ops.DeleteDirectoryTree(path);

  const size_t start = path.find_first_not_of(' ');
  const std::string rest = start == std::string::npos ? "" : path.substr(start);
  if (NamesARoot(rest)) {
    fuzz::Check(!removed && disk.calls.empty());
    return 0;
  }
  const std::string named = WithoutTrailingBackslashes(path);
  const std::string folder = FolderNamed(named);
  for (const std::string& entry : before) {
    const std::string kept = WithoutTrailingBackslashes(entry);
    if (kept == named || kept == folder || StartsWith(kept, folder + "\\")) continue;
    fuzz::Check(disk.Exists(kept));
  }
  if (removed) fuzz::Check(!disk.Exists(path));
  return 0;
}
