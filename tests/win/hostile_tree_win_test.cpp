// DeleteDirectoryTree on real folders that an unfriendly player prepared: a link as the folder
// itself, names that are not one path component, names that lead back to the folder, and a tree
// deeper than an ANSI path reaches. The host makes them (tests/e2e/host.h): on Windows with Win32
// (a junction, a symbolic link, names ending in dots through the wide calls); under Wine from
// Linux (a Unix symlink stands in for a link; Wine lists Linux names as they stand, backslashes
// included, which Windows can't hold: those cases run under Wine only). The real calls go
// through a recorder that notes every listing and removal the deletion asked for.

#include "folders/folder_ops.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"
#include "tests/e2e/disk.h"
#include "tests/e2e/processes.h"

namespace {

using Lines = std::vector<std::string>;
using e2e::Shape;
constexpr e2e::Millis kCommandDeadline{20000};  // a cmd.exe started under load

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

// A game folder with `files` (each holding its own name) that the host then shapes.
class HostileDisk {
 public:
  explicit HostileDisk(const Lines& files) {
    for (const std::string& file : files) game_.AddFile(file, file);
  }

  // Has the host make `shapes` in the game folder: empty, or why it can't here.
  e2e::CantDo Make(const std::vector<e2e::Shape>& shapes) { return game_.Make(shapes); }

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
  Recorder fs_;
  FolderOps ops_{fs_};
};

#define MAKE_OR_SKIP(disk, ...)                                           \
  if (const e2e::CantDo cant = (disk).Make({__VA_ARGS__}); !cant.empty()) \
  GTEST_SKIP() << cant


class LinkGivenAsTheFolder : public ::testing::TestWithParam<Shape::Kind> {};

// Windows removes the link alone and answers true. Wine opens a link as the folder it points to,
// so the handle alone can't tell it is one; the path's own attributes can, and then nothing is
// listed or removed (the answer is false). What matters on both: nothing is listed or removed
// through it.
TEST_P(LinkGivenAsTheFolder, IsRemovedAsALinkAndNeverListed) {
  HostileDisk disk({"outside\\keep.txt", "outside\\deeper\\keep2.txt", "Cross111\\x.dll"});
  const Lines outside = disk.Contents("outside");
  MAKE_OR_SKIP(disk, {GetParam(), "Cross", "outside"});
  ASSERT_EQ(disk.fs().GetPathAttributes(disk.At("Cross")),
            static_cast<unsigned long>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));

  EXPECT_EQ(disk.ops().DeleteDirectoryTree(disk.At("Cross")), !e2e::UnderWine());

  if (e2e::UnderWine()) {
    EXPECT_EQ(disk.fs().calls, Lines{"OpenForListing " + disk.At("Cross")});
  }
  EXPECT_TRUE(disk.fs().CallsOf("FindFiles").empty());
  EXPECT_EQ(disk.Contents("outside"), outside);
}

INSTANTIATE_TEST_SUITE_P(DeleteDirectoryTreeOnHostileDisk, LinkGivenAsTheFolder,
                         ::testing::Values(Shape::Junction, Shape::FolderSymlink),
                         [](const auto& info) {
                           return info.param == Shape::Junction ? "Junction" : "Symlink";
                         });

// The whole game folder moved elsewhere and linked back: the usual case, and it must work.
TEST(DeleteDirectoryTreeOnHostileDisk, WorksThroughALinkAboveTheFolder) {
  HostileDisk disk({"real\\Cross\\a\\b.dll", "real\\Cross\\c.dll", "real\\Cross111\\x.dll"});
  MAKE_OR_SKIP(disk, {Shape::Junction, "moved", "real"});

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
    e2e::RunToEnd("cmd.exe /c move sub moved", disk.At("Cross"), kCommandDeadline);
    e2e::RunToEnd("cmd.exe /c move Cross moved", disk.At(""), kCommandDeadline);
    EXPECT_NE(GetFileAttributesA(disk.At("Cross\\sub\\b.dll").c_str()), INVALID_FILE_ATTRIBUTES);
  };

  EXPECT_TRUE(disk.ops().DeleteDirectoryTree(disk.At("Cross")));

  EXPECT_EQ(tried, 1);
  EXPECT_EQ(GetFileAttributesA(disk.At("Cross").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA(disk.At("moved").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(disk.Contents("Cross111"), Lines{"x.dll=Cross111\\x.dll"});
}

// A link to a file outside, inside Cross: Wine lists it as a plain file and opens it as the file
// it points to, whose final path then is outside; nothing is deleted through it, the link stays,
// so the answer is false. Windows deletes the link alone.
TEST(DeleteDirectoryTreeOnHostileDisk, NeverDeletesTheFileALinkInsidePointsTo) {
  HostileDisk disk({"Cross\\a.dll", "outside\\keep.txt", "Cross111\\x.dll"});
  const Lines outside = disk.Contents("outside");
  MAKE_OR_SKIP(disk, {Shape::FileSymlink, "Cross/link.dll", "outside/keep.txt"});

  EXPECT_EQ(disk.ops().DeleteDirectoryTree(disk.At("Cross")), !e2e::UnderWine());

  EXPECT_EQ(disk.Contents("outside"), outside);
  if (e2e::UnderWine()) {
    EXPECT_EQ(disk.NamesIn("Cross"), Lines{"link.dll"});
    EXPECT_TRUE(disk.fs().CallsOf("DeleteEntry " + disk.At("Cross\\link.dll")).empty());
  } else {
    EXPECT_EQ(GetFileAttributesA(disk.At("Cross").c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

// A name inside Cross, beside an ordinary file, that Win32 would not read as that one entry.
struct OddName {
  const char* name;  // of the case
  const char* what;
  std::vector<e2e::Shape> shapes;
  const char* listed;  // as the listing of Cross (or of Cross\sub) gives it
};

void PrintTo(const OddName& c, std::ostream* out) { *out << c.what; }

const OddName kOddNames[] = {
    {"FolderNamingAFolderBesideCross", "a folder naming a folder beside Cross",
     {{Shape::Folder, "Cross/..\\outside", ""}}, "..\\outside"},
    {"FolderNamingTheBackup", "a folder naming the backup",
     {{Shape::Folder, "Cross/..\\Cross111", ""}}, "..\\Cross111"},
    {"FileNamingAFileOfTheBackup", "a file naming a file of the backup",
     {{Shape::File, "Cross/..\\Cross111\\x.dll", ""}}, "..\\Cross111\\x.dll"},
    {"NameTwoLevelsDownLeadingOut", "a name two levels down leading out",
     {{Shape::Folder, "Cross/sub/..\\..\\outside", ""}}, "..\\..\\outside"},
    {"TrailingDots", "trailing dots: Win32 reads the folder itself",
     {{Shape::Folder, "Cross/...", ""}}, "..."},
    {"TrailingDot", "a trailing dot: Win32 reads another file",
     {{Shape::File, "Cross/b.dll.", ""}, {Shape::File, "Cross/b.dll", ""}}, "b.dll."},
    {"Wildcard", "a wildcard", {{Shape::Folder, "Cross/c*", ""}}, "c*"},
};

class NameNotOnePathComponent : public ::testing::TestWithParam<OddName> {};

// Joined as it stands, each name would name something outside Cross (or a different entry of
// it): the entry stays, the rest of Cross goes, and nothing outside changes.
TEST_P(NameNotOnePathComponent, IsLeftWhereItIs) {
  const OddName& c = GetParam();
  HostileDisk disk({"Cross\\a.dll", "Cross\\sub\\s.dll", "Cross111\\x.dll", "outside\\keep.txt"});
  const Lines backup = disk.Contents("Cross111");
  const Lines outside = disk.Contents("outside");
  if (const e2e::CantDo cant = disk.Make(c.shapes); !cant.empty()) GTEST_SKIP() << cant;

  EXPECT_FALSE(disk.ops().DeleteDirectoryTree(disk.At("Cross")));

  EXPECT_EQ(disk.Contents("Cross111"), backup);
  EXPECT_EQ(disk.Contents("outside"), outside);
  const Lines left = disk.NamesIn("Cross");
  const Lines leftInSub = disk.NamesIn("Cross\\sub");
  EXPECT_TRUE(std::find(left.begin(), left.end(), c.listed) != left.end() ||
              std::find(leftInSub.begin(), leftInSub.end(), c.listed) != leftInSub.end());
  EXPECT_EQ(std::find(left.begin(), left.end(), "a.dll"), left.end());
}

INSTANTIATE_TEST_SUITE_P(DeleteDirectoryTreeOnHostileDisk, NameNotOnePathComponent,
                         ::testing::ValuesIn(kOddNames),
                         [](const auto& info) { return std::string(info.param.name); });

// Two folders whose names lead back to Cross itself ("a\.." is Cross): followed, each level
// would list Cross again, twice, until the path grew too long; 2 to the power of about 100
// listings. Left alone, Cross is listed once.
TEST(DeleteDirectoryTreeOnHostileDisk, NamesLeadingBackToTheFolderAreNotFollowed) {
  HostileDisk disk({"Cross\\a.dll", "Cross111\\x.dll"});
  const Lines backup = disk.Contents("Cross111");
  MAKE_OR_SKIP(disk, {Shape::Folder, "Cross/a\\..", ""}, {Shape::Folder, "Cross/b\\..", ""});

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
    std::string deep = "Cross";
    for (int level = 0; level < c.depth; ++level) deep += "/d";
    MAKE_OR_SKIP(disk, {Shape::File, deep + "/f.dll", ""});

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
