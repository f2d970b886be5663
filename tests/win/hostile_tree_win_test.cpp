// DeleteDirectoryTree on real folders (under Wine) that an unfriendly player prepared: a link as
// the folder itself, names that are not one path component, names that lead back to the folder,
// and a tree deeper than an ANSI path reaches. Wine makes these from Linux (a Unix symlink
// stands in for a junction; Wine lists Linux names as they stand, backslashes included), so each
// case builds them with the Unix shell. The real calls go through a recorder that notes every
// listing and removal the deletion asked for.

#include "switch/folder_ops.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"
#include "tests/e2e/harness.h"

namespace {

using Lines = std::vector<std::string>;

// The real file system, noting each listing, open and removal as the recording fake does.
class Recorder : public platform::FileSystem {
 public:
  Lines calls;
  std::function<void(const std::string& call)> afterNote;  // runs after each call is noted

  int PathFileExists(const std::string& path) override { return real_->PathFileExists(path); }
  unsigned PathIsDirectory(const std::string& path) override {
    return real_->PathIsDirectory(path);
  }
  int PathIsDirectoryEmpty(const std::string& path) override {
    return real_->PathIsDirectoryEmpty(path);
  }
  int MakeSureDirectoryPathExists(const std::string& path) override {
    return real_->MakeSureDirectoryPathExists(path);
  }
  bool MoveFileTo(const std::string& from, const std::string& to) override {
    return real_->MoveFileTo(from, to);
  }
  bool FindFiles(const std::string& pattern, std::vector<platform::FoundEntry>* entries) override {
    Note("FindFiles " + pattern);
    return real_->FindFiles(pattern, entries);
  }
  bool DeleteOneFile(const std::string& path) override {
    Note("DeleteOneFile " + path);
    return real_->DeleteOneFile(path);
  }
  bool RemoveOneDirectory(const std::string& path) override {
    Note("RemoveOneDirectory " + path);
    return real_->RemoveOneDirectory(path);
  }
  unsigned long GetPathAttributes(const std::string& path) override {
    return real_->GetPathAttributes(path);
  }
  platform::EntryHandle OpenEntry(const std::string& path, platform::OpenFor purpose) override {
    const char* const kOpens[] = {"OpenForListing ", "OpenForDeletion ", "OpenForKeeping "};
    Note(kOpens[static_cast<int>(purpose)] + path);
    const platform::EntryHandle entry = real_->OpenEntry(path, purpose);
    if (entry != platform::kNoEntry) openedBy_[entry] = path;
    return entry;
  }
  bool ReadEntryInfo(platform::EntryHandle entry, platform::EntryInfo* info) override {
    return real_->ReadEntryInfo(entry, info);
  }
  std::string FinalPathOf(platform::EntryHandle entry) override {
    return real_->FinalPathOf(entry);
  }
  bool DeleteEntry(platform::EntryHandle entry) override {
    Note("DeleteEntry " + openedBy_[entry]);
    return real_->DeleteEntry(entry);
  }
  void CloseEntry(platform::EntryHandle entry) override {
    openedBy_.erase(entry);
    real_->CloseEntry(entry);
  }

  Lines CallsOf(const std::string& prefix) const {
    Lines found;
    for (const std::string& call : calls)
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }

 private:
  void Note(const std::string& call) {
    calls.push_back(call);
    if (afterNote) afterNote(call);
  }

  std::unique_ptr<platform::FileSystem> real_ = platform::NewWin32FileSystem();
  std::map<platform::EntryHandle, std::string> openedBy_;
};

// Runs a command line as another Windows process in `folder` and waits for it: its exit code, or
// -1 when it did not start or end.
int RunWindowsCommand(std::string commandLine, const std::string& folder) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                      nullptr, folder.c_str(), &startup, &started))
    return -1;
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(started.hProcess, 20000) == WAIT_OBJECT_0)
    GetExitCodeProcess(started.hProcess, &code);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return static_cast<int>(code);
}

// A game folder with `files` (each holding its own name) that Unix commands then shape. The
// hostile entries are removed from Linux too: the harness's own clean-up reads Windows names.
class HostileDisk {
 public:
  explicit HostileDisk(const Lines& files) {
    for (const std::string& file : files) game_.AddFile(file, file);
  }
  ~HostileDisk() {
    if (!cleanup_.empty()) e2e::RunUnixScript(cleanup_, game_.Path());
  }

  // Runs `script` with the Unix shell in the game folder; `cleanup` runs the same way when the
  // disk goes. False where there is no Unix shell (not under Wine).
  bool Shape(const std::string& script, const std::string& cleanup) {
    cleanup_ = cleanup;
    return e2e::RunUnixScript(script, game_.Path());
  }

  std::string At(const std::string& relative) const { return game_.Path() + "\\" + relative; }
  Lines Contents(const std::string& relative) const { return e2e::ContentsOf(At(relative)); }
  // The names a listing of the folder gives, as they stand (no descent: a name may lead back).
  Lines NamesIn(const std::string& relative) const {
    std::vector<platform::FoundEntry> entries;
    platform::NewWin32FileSystem()->FindFiles(At(relative) + "\\*.*", &entries);
    Lines names;
    for (const platform::FoundEntry& entry : entries)
      if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
  }
  FolderOps& ops() { return ops_; }
  Recorder& fs() { return fs_; }

 private:
  e2e::GameFolder game_;
  std::string cleanup_;
  Recorder fs_;
  FolderOps ops_{fs_};
};

#define SHAPE_OR_SKIP(disk, script, cleanup) \
  if (!(disk).Shape(script, cleanup)) GTEST_SKIP() << "no Unix shell to shape the folders with"

// Wine opens a link as the folder it points to, so the handle alone can't tell it is one; the
// path's own attributes can, and then nothing is listed or removed (the answer is false). On
// Windows the handle is the link's own and the link alone goes (proved on the fake).
TEST(DeleteDirectoryTreeOnHostileDisk, TakesALinkGivenAsTheFolderForALink) {
  HostileDisk disk({"outside\\keep.txt", "outside\\deeper\\keep2.txt", "Cross111\\x.dll"});
  const Lines outside = disk.Contents("outside");
  SHAPE_OR_SKIP(disk, "ln -s outside Cross", "rm -f Cross");
  ASSERT_EQ(disk.fs().GetPathAttributes(disk.At("Cross")),
            static_cast<unsigned long>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));

  EXPECT_FALSE(disk.ops().DeleteDirectoryTree(disk.At("Cross")));

  EXPECT_EQ(disk.fs().calls, Lines{"OpenForListing " + disk.At("Cross")});
  EXPECT_EQ(disk.Contents("outside"), outside);
}

// The whole game folder moved elsewhere and linked back: the usual case, and it must work.
TEST(DeleteDirectoryTreeOnHostileDisk, WorksThroughALinkAboveTheFolder) {
  HostileDisk disk({"real\\Cross\\a\\b.dll", "real\\Cross\\c.dll", "real\\Cross111\\x.dll"});
  SHAPE_OR_SKIP(disk, "ln -s real moved", "rm -f moved");

  EXPECT_TRUE(disk.ops().DeleteDirectoryTree(disk.At("moved\\Cross")));

  EXPECT_EQ(disk.Contents("real"), Lines({"Cross111\\", "Cross111\\x.dll=real\\Cross111\\x.dll"}));
}

// While a folder is being listed and emptied it is held open: another Windows process can't
// rename it, neither the folder given nor one inside it (Windows refuses to rename the folders
// above a held one too; Wine does not, so that is proved on the fake). The rename is tried at
// the moment the deletion lists the inner folder; afterwards the whole tree is gone.
TEST(DeleteDirectoryTreeOnHostileDisk, AnotherProcessCannotRenameAFolderBeingDeleted) {
  HostileDisk disk({"Cross\\a.dll", "Cross\\sub\\b.dll", "Cross\\sub\\c.dll", "Cross111\\x.dll"});
  int tried = 0;
  disk.fs().afterNote = [&](const std::string& call) {
    if (call != "FindFiles " + disk.At("Cross\\sub") + "\\*.*") return;
    ++tried;
    RunWindowsCommand("cmd.exe /c move sub moved", disk.At("Cross"));
    RunWindowsCommand("cmd.exe /c move Cross moved", disk.At(""));
    EXPECT_NE(GetFileAttributesA(disk.At("Cross\\sub\\b.dll").c_str()), INVALID_FILE_ATTRIBUTES);
  };

  EXPECT_TRUE(disk.ops().DeleteDirectoryTree(disk.At("Cross")));

  EXPECT_EQ(tried, 1);
  EXPECT_EQ(GetFileAttributesA(disk.At("Cross").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA(disk.At("moved").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(disk.Contents("Cross111"), Lines{"x.dll=Cross111\\x.dll"});
}

// A link to a file outside, inside Cross: Wine lists it as a plain file and opens it as the file
// it points to, whose final path then is outside; nothing is deleted through it (Windows would
// delete the link alone). The link stays, so the answer is false.
TEST(DeleteDirectoryTreeOnHostileDisk, NeverDeletesTheFileALinkInsidePointsTo) {
  HostileDisk disk({"Cross\\a.dll", "outside\\keep.txt", "Cross111\\x.dll"});
  const Lines outside = disk.Contents("outside");
  SHAPE_OR_SKIP(disk, "ln -s ../outside/keep.txt Cross/link.dll", "rm -f Cross/link.dll");

  EXPECT_FALSE(disk.ops().DeleteDirectoryTree(disk.At("Cross")));

  EXPECT_EQ(disk.Contents("outside"), outside);
  EXPECT_EQ(disk.NamesIn("Cross"), Lines{"link.dll"});
  EXPECT_TRUE(disk.fs().CallsOf("DeleteEntry " + disk.At("Cross\\link.dll")).empty());
}

// Each name is made by Linux inside Cross, beside an ordinary file. Joined as it stands, each
// would name something outside Cross (or a different entry of it).
TEST(DeleteDirectoryTreeOnHostileDisk, LeavesEveryNameThatIsNotOnePathComponent) {
  const struct {
    const char* what;
    const char* make;  // shell commands, run in the game folder
    const char* name;  // as the listing of Cross (or of Cross\sub) gives it
  } kCases[] = {
      {"a folder naming a folder beside Cross", "mkdir 'Cross/..\\outside'", "..\\outside"},
      {"a folder naming the backup", "mkdir 'Cross/..\\Cross111'", "..\\Cross111"},
      {"a file naming a file of the backup", "touch 'Cross/..\\Cross111\\x.dll'",
       "..\\Cross111\\x.dll"},
      {"a name two levels down leading out", "mkdir -p 'Cross/sub/..\\..\\outside'",
       "..\\..\\outside"},
      {"trailing dots: Win32 reads the folder itself", "mkdir Cross/...", "..."},
      {"a trailing dot: Win32 reads another file", "touch 'Cross/b.dll.' Cross/b.dll", "b.dll."},
      {"a wildcard", "mkdir 'Cross/c*'", "c*"},
  };
  for (const auto& c : kCases) {
    HostileDisk disk({"Cross\\a.dll", "Cross\\sub\\s.dll", "Cross111\\x.dll", "outside\\keep.txt"});
    const Lines backup = disk.Contents("Cross111");
    const Lines outside = disk.Contents("outside");
    if (!disk.Shape(c.make, "rm -rf Cross")) GTEST_SKIP() << "no Unix shell";

    EXPECT_FALSE(disk.ops().DeleteDirectoryTree(disk.At("Cross"))) << c.what;

    EXPECT_EQ(disk.Contents("Cross111"), backup) << c.what;
    EXPECT_EQ(disk.Contents("outside"), outside) << c.what;
    const Lines left = disk.NamesIn("Cross");
    const Lines leftInSub = disk.NamesIn("Cross\\sub");
    EXPECT_TRUE(std::find(left.begin(), left.end(), c.name) != left.end() ||
                std::find(leftInSub.begin(), leftInSub.end(), c.name) != leftInSub.end())
        << c.what;
    EXPECT_EQ(std::find(left.begin(), left.end(), "a.dll"), left.end()) << c.what;
  }
}

// Two folders whose names lead back to Cross itself ("a\.." is Cross): followed, each level
// would list Cross again, twice, until the path grew too long; 2 to the power of about 100
// listings. Left alone, Cross is listed once.
TEST(DeleteDirectoryTreeOnHostileDisk, NamesLeadingBackToTheFolderAreNotFollowed) {
  HostileDisk disk({"Cross\\a.dll", "Cross111\\x.dll"});
  const Lines backup = disk.Contents("Cross111");
  SHAPE_OR_SKIP(disk, "mkdir 'Cross/a\\..' 'Cross/b\\..'", "rm -rf Cross");

  EXPECT_FALSE(disk.ops().DeleteDirectoryTree(disk.At("Cross")));

  EXPECT_EQ(disk.fs().CallsOf("FindFiles"), Lines{"FindFiles " + disk.At("Cross") + "\\*.*"});
  EXPECT_EQ(disk.NamesIn("Cross"), Lines({"a\\..", "b\\.."}));
  EXPECT_EQ(disk.Contents("Cross111"), backup);
}

// Every level is listed once: the work grows with the depth, never faster. A tree deeper than an
// ANSI path reaches is worked as far as the calls reach; the rest stays and the answer is false.
TEST(DeleteDirectoryTreeOnHostileDisk, ListsEachLevelOfADeepTreeOnce) {
  const struct { int depth; bool removed; } kCases[] = {{80, true}, {400, false}};
  for (const auto& c : kCases) {
    HostileDisk disk({"Cross111\\x.dll"});
    const std::string make = "p=Cross; for i in $(seq " + std::to_string(c.depth) +
                             "); do p=$p/d; done; mkdir -p $p; touch $p/f.dll";
    if (!disk.Shape(make, "rm -rf Cross")) GTEST_SKIP() << "no Unix shell";

    EXPECT_EQ(disk.ops().DeleteDirectoryTree(disk.At("Cross")), c.removed) << c.depth;

    const size_t listings = disk.fs().CallsOf("FindFiles").size();
    EXPECT_LE(listings, static_cast<size_t>(c.depth + 1)) << c.depth;
    if (c.removed) {
      EXPECT_EQ(listings, static_cast<size_t>(c.depth + 1));
    }
    EXPECT_EQ(disk.Contents("Cross111"), Lines{"x.dll=Cross111\\x.dll"}) << c.depth;
  }
}

}  // namespace
