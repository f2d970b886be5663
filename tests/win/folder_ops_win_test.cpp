// Folder operations on real folders through the Windows calls (run under Wine), one table per
// operation. Each case builds its own game folder in a fresh temporary folder.

#include "folders/folder_ops.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"
#include "tests/e2e/disk.h"

namespace {

using Listing = std::vector<std::string>;  // relative paths, sorted; folders end in "\"

struct Attribute {
  const char* path;
  DWORD attributes;
};

// A game folder holding `entries` (as e2e::GameFolder::Listing gives them), with attributes set.
class Fixture {
 public:
  explicit Fixture(const Listing& entries, const std::vector<Attribute>& attributes = {}) {
    for (const std::string& entry : entries) {
      if (entry.back() == '\\') {
        game_.AddFolder(entry.substr(0, entry.size() - 1));
      } else {
        game_.AddFile(entry);
      }
    }
    for (const Attribute& a : attributes) SetFileAttributesA(At(a.path).c_str(), a.attributes);
  }

  std::string At(const std::string& relative) const { return game_.Path() + "\\" + relative; }
  e2e::CantDo Make(const std::vector<e2e::Shape>& shapes) { return game_.Make(shapes); }
  Listing Now() const { return game_.Listing(); }
  DWORD AttributesOf(const std::string& relative) const {
    return GetFileAttributesA(At(relative).c_str());
  }
  FolderOps& ops() { return ops_; }

 private:
  e2e::GameFolder game_;
  std::unique_ptr<platform::FileSystem> fs_ = platform::NewWin32FileSystem();
  FolderOps ops_{*fs_};
};

TEST(FolderPredicatesOnDisk, AnswerForFilesFoldersAndMissingPaths) {
  Fixture disk({"folder\\a.txt", "empty\\", "英雄联盟卸载.exe", "hidden-only\\.h",
                "folder-only\\sub\\"},
               {{"hidden-only\\.h", FILE_ATTRIBUTE_HIDDEN}});
  const struct { const char* path; bool exists, isDirectory, isEmpty; } kCases[] = {
      {"folder", true, true, false},
      {"folder\\", true, true, false},
      {"empty", true, true, true},
      {"英雄联盟卸载.exe", true, false, false},
      {"hidden-only", true, true, false},
      {"folder-only", true, true, false},
      {"missing", false, false, false},
  };
  for (const auto& c : kCases) {
    const std::string path = disk.At(c.path);
    EXPECT_EQ(disk.ops().FileExists(path), c.exists) << c.path;
    EXPECT_EQ(disk.ops().IsDirectory(path), c.isDirectory) << c.path;
    EXPECT_EQ(disk.ops().IsDirectoryEmpty(path), c.isEmpty) << c.path;
  }
}

TEST(MakeDirectoryPathOnDisk, CreatesEveryMissingLevelIncludingTheLast) {
  const Listing kBefore = {"existing\\", "existing\\keep.txt", "file.txt"};
  const Listing kMade = {"existing\\", "existing\\keep.txt", "file.txt", "new\\", "new\\deeper\\"};
  const struct { const char* path; bool answer; const Listing& after; } kCases[] = {
      {"new\\deeper", true, kMade},
      {"new\\deeper\\", true, kMade},
      {"existing", true, kBefore},
      {"file.txt\\x", false, kBefore},
  };
  for (const auto& c : kCases) {
    Fixture disk(kBefore);
    EXPECT_EQ(disk.ops().MakeDirectoryPath(disk.At(c.path)), c.answer) << c.path;
    EXPECT_EQ(disk.Now(), c.after) << c.path;
  }
}

TEST(RenamePathOnDisk, RenamesOnlyOntoAFreeName) {
  const struct {
    const char* what;
    Listing before;
    bool answer;
    Listing after;
  } kCases[] = {
      {"free name", {"Cross\\a.dll"}, true, {"Cross111\\", "Cross111\\a.dll"}},
      {"onto an empty folder", {"Cross\\a.dll", "Cross111\\"}, false,
       {"Cross111\\", "Cross\\", "Cross\\a.dll"}},
      {"onto a file", {"Cross\\", "Cross111"}, false, {"Cross111", "Cross\\"}},
      {"missing source", {"other\\"}, false, {"other\\"}},
  };
  for (const auto& c : kCases) {
    Fixture disk(c.before);
    EXPECT_EQ(disk.ops().RenamePath(disk.At("Cross"), disk.At("Cross111")), c.answer) << c.what;
    EXPECT_EQ(disk.Now(), c.after) << c.what;
  }
}

// Windows refuses to rename a folder while another program holds a file in it open.
TEST(RenamePathOnDisk, FailsWhileAFileInsideIsHeldOpen) {
  if (e2e::UnderWine())
    GTEST_SKIP() << "Wine renames a folder around a file another program holds open";
  Fixture disk({"Cross\\a.dll"});
  HANDLE file = CreateFileA(disk.At("Cross\\a.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(disk.ops().RenamePath(disk.At("Cross"), disk.At("Cross111")));
  EXPECT_EQ(disk.Now(), Listing({"Cross\\", "Cross\\a.dll"}));
  CloseHandle(file);
  EXPECT_TRUE(disk.ops().RenamePath(disk.At("Cross"), disk.At("Cross111")));
}

// Under Wine a file open inside the folder does not stop the rename (Windows refuses); a handle
// to the folder itself without FILE_SHARE_DELETE does, as another process's would.
TEST(RenamePathOnDisk, FailsWhileTheFolderIsHeldOpen) {
  Fixture disk({"Cross\\a.dll"});
  HANDLE folder = CreateFileA(disk.At("Cross").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(folder, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(disk.ops().RenamePath(disk.At("Cross"), disk.At("Cross111")));
  EXPECT_EQ(disk.Now(), Listing({"Cross\\", "Cross\\a.dll"}));
  CloseHandle(folder);
  EXPECT_TRUE(disk.ops().RenamePath(disk.At("Cross"), disk.At("Cross111")));
}

TEST(DeleteDirectoryTreeOnDisk, RemovesWhatItCanAndAnswersWhetherTheFolderWent) {
  const struct {
    const char* what;
    Listing before;
    std::vector<Attribute> attributes;
    bool answer;
    Listing after;
  } kCases[] = {
      {"nested folders, files, dot names, hidden and GBK names",
       {"Cross\\a\\b\\c.txt", "Cross\\a\\d.txt", "Cross\\e\\", "Cross\\.git\\config",
        "Cross\\.hidden", "Cross\\英雄.dll", "Cross111\\x.dll"},
       {{"Cross\\.hidden", FILE_ATTRIBUTE_HIDDEN}, {"Cross\\e", FILE_ATTRIBUTE_HIDDEN}},
       true,
       {"Cross111\\", "Cross111\\x.dll"}},
      {"a read-only file stays with the folders above it",
       {"Cross\\a\\b\\ro.dll", "Cross\\a\\b\\free.dll", "Cross\\a\\x.dll", "Cross\\c\\y.dll",
        "Cross\\z.dll"},
       {{"Cross\\a\\b\\ro.dll", FILE_ATTRIBUTE_READONLY}},
       false,
       {"Cross\\", "Cross\\a\\", "Cross\\a\\b\\", "Cross\\a\\b\\ro.dll"}},
      {"a missing path", {"Cross111\\x.dll"}, {}, false, {"Cross111\\", "Cross111\\x.dll"}},
      {"a file", {"Cross", "Cross111\\x.dll"}, {}, false, {"Cross", "Cross111\\", "Cross111\\x.dll"}},
  };
  for (const auto& c : kCases) {
    Fixture disk(c.before, c.attributes);
    EXPECT_EQ(disk.ops().DeleteDirectoryTree(disk.At("Cross")), c.answer) << c.what;
    EXPECT_EQ(disk.Now(), c.after) << c.what;
  }
}

TEST(DeleteDirectoryTreeOnDisk, LeavesTheReadOnlyAttributeAsItWas) {
  Fixture disk({"Cross\\ro.dll"}, {{"Cross\\ro.dll", FILE_ATTRIBUTE_READONLY}});
  EXPECT_FALSE(disk.ops().DeleteDirectoryTree(disk.At("Cross")));
  EXPECT_EQ(disk.AttributesOf("Cross\\ro.dll") & FILE_ATTRIBUTE_READONLY,
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

TEST(DeleteDirectoryTreeOnDisk, LeavesAFileHeldOpenWithTheFoldersAboveIt) {
  Fixture disk({"Cross\\a\\held.dll", "Cross\\a\\free.dll", "Cross\\b\\c.dll", "Cross\\d.dll"});
  HANDLE held = CreateFileA(disk.At("Cross\\a\\held.dll").c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(disk.ops().DeleteDirectoryTree(disk.At("Cross")));
  EXPECT_EQ(disk.Now(), Listing({"Cross\\", "Cross\\a\\", "Cross\\a\\held.dll"}));
  CloseHandle(held);
  EXPECT_TRUE(disk.ops().DeleteDirectoryTree(disk.At("Cross")));
}

// The path is worked on exactly as given: with leading spaces it names another folder (none).
TEST(DeleteDirectoryTreeOnDisk, WorksOnThePathExactlyAsGiven) {
  Fixture disk({"Cross\\a\\b.dll"});
  EXPECT_FALSE(disk.ops().DeleteDirectoryTree("   " + disk.At("Cross")));
  EXPECT_EQ(disk.Now(), Listing({"Cross\\", "Cross\\a\\", "Cross\\a\\b.dll"}));
  EXPECT_TRUE(disk.ops().DeleteDirectoryTree(disk.At("Cross")));
  EXPECT_EQ(disk.Now(), Listing());
}

// A link inside Cross, of each kind a player can make. The deletion never lists or deletes
// through it: what it points to, outside, keeps every file. Windows removes the link itself, so
// Cross goes. Under Wine (a Unix symbolic link stands in for a folder link; a link to a file
// can't be shown) RemoveDirectoryA fails on a link to a folder that holds files: the link stays
// and the answer is false; that the link alone goes is proved on the fake there.
struct LinkInside {
  const char* name;
  e2e::Shape link;
};

const LinkInside kLinksInside[] = {
    {"Junction", {e2e::Shape::Junction, "Cross/sub/link", "outside"}},
    {"FolderSymlink", {e2e::Shape::FolderSymlink, "Cross/sub/link", "outside"}},
    {"FileSymlink", {e2e::Shape::FileSymlink, "Cross/sub/link.txt", "outside/keep.txt"}},
};

class LinkInsideCross : public ::testing::TestWithParam<LinkInside> {};

TEST_P(LinkInsideCross, IsNeverEmptiedThroughAndGoesAsALink) {
  const Listing kOutside = {"outside\\", "outside\\deeper\\", "outside\\deeper\\keep2.txt",
                            "outside\\keep.txt"};
  Fixture disk({"Cross\\sub\\a.dll", "Cross\\b.dll", "outside\\keep.txt",
                "outside\\deeper\\keep2.txt"});
  if (const e2e::CantDo cant = disk.Make({GetParam().link}); !cant.empty()) GTEST_SKIP() << cant;

  const bool removed = disk.ops().DeleteDirectoryTree(disk.At("Cross"));

  Listing outside;
  for (const std::string& entry : disk.Now()) {
    if (entry.rfind("outside\\", 0) == 0) outside.push_back(entry);
  }
  EXPECT_EQ(outside, kOutside);
  EXPECT_EQ(disk.AttributesOf("Cross\\b.dll"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(disk.AttributesOf("Cross\\sub\\a.dll"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(removed, !e2e::UnderWine());
  if (!e2e::UnderWine()) {
    EXPECT_EQ(disk.Now(), kOutside);
  }
}

INSTANTIATE_TEST_SUITE_P(DeleteDirectoryTreeOnDisk, LinkInsideCross,
                         ::testing::ValuesIn(kLinksInside),
                         [](const auto& info) { return std::string(info.param.name); });

// The handle calls the deletion rests on, on real Win32. A folder held for listing is listed
// (Wine's FindFirstFileA fails on one held with DELETE access, which is why listing access holds
// it) and can't be renamed; the final path is the folder's own; a deletion through a handle
// takes a file and an empty folder and refuses a read-only file and a folder with entries.
TEST(EntryHandlesOnDisk, HoldListIdentifyAndDeleteThroughHandles) {
  Fixture disk({"Cross\\sub\\a.dll", "Cross\\ro.dll", "Cross\\empty\\"},
               {{"Cross\\ro.dll", FILE_ATTRIBUTE_READONLY}});
  const auto fs = platform::NewWin32FileSystem();
  const std::string cross = disk.At("Cross");

  const platform::EntryHandle held = fs->OpenEntry(cross, platform::OpenFor::kListing);
  ASSERT_NE(held, platform::kNoEntry);
  platform::EntryInfo info;
  ASSERT_TRUE(fs->ReadEntryInfo(held, &info));
  EXPECT_EQ(info.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(fs->FinalPathOf(held), cross);
  std::vector<platform::FoundEntry> entries;
  EXPECT_TRUE(fs->FindFiles(cross + "\\*.*", &entries));
  EXPECT_EQ(entries.size(), 5u);  // ".", "..", sub, ro.dll, empty
  EXPECT_FALSE(MoveFileA(cross.c_str(), disk.At("Cross2").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

  // Another name for the same folder has the same identity.
  const platform::EntryHandle again = fs->OpenEntry(cross + "\\sub\\..", platform::OpenFor::kKeeping);
  platform::EntryInfo same;
  ASSERT_TRUE(fs->ReadEntryInfo(again, &same));
  EXPECT_TRUE(same.SameEntry(info));
  fs->CloseEntry(again);

  const struct { const char* entry; bool deleted; } kDeletions[] = {
      {"Cross\\sub\\a.dll", true}, {"Cross\\ro.dll", false}, {"Cross\\sub", true},
      {"Cross\\empty", true}};
  for (const auto& d : kDeletions) {
    const platform::EntryHandle entry = fs->OpenEntry(disk.At(d.entry), platform::OpenFor::kDeletion);
    ASSERT_NE(entry, platform::kNoEntry) << d.entry;
    EXPECT_EQ(fs->FinalPathOf(entry), disk.At(d.entry));
    EXPECT_EQ(fs->DeleteEntry(entry), d.deleted) << d.entry;
    fs->CloseEntry(entry);
    EXPECT_EQ(disk.AttributesOf(d.entry) == INVALID_FILE_ATTRIBUTES, d.deleted) << d.entry;
  }
  // Held for keeping, the folder can't be opened for deletion; then it still holds the read-only
  // file, so it can't go.
  const platform::EntryHandle kept = fs->OpenEntry(cross, platform::OpenFor::kKeeping);
  fs->CloseEntry(held);
  EXPECT_EQ(fs->OpenEntry(cross, platform::OpenFor::kDeletion), platform::kNoEntry);
  fs->CloseEntry(kept);
  const platform::EntryHandle deletable = fs->OpenEntry(cross, platform::OpenFor::kDeletion);
  ASSERT_NE(deletable, platform::kNoEntry);
  EXPECT_FALSE(fs->DeleteEntry(deletable));
  fs->CloseEntry(deletable);
  EXPECT_EQ(disk.Now(), Listing({"Cross\\", "Cross\\ro.dll"}));
}

TEST(RemoveEmptyDirectoryOnDisk, RemovesOnlyAnEmptyFolder) {
  Fixture disk({"empty\\", "full\\a.txt"});
  EXPECT_TRUE(disk.ops().RemoveEmptyDirectory(disk.At("empty")));
  EXPECT_FALSE(disk.ops().RemoveEmptyDirectory(disk.At("full")));
  EXPECT_EQ(disk.Now(), Listing({"full\\", "full\\a.txt"}));
}

}  // namespace
