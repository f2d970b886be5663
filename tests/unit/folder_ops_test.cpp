// Folder operations over the recording fake: the result tests, the trailing-backslash rule, and
// what DeleteDirectoryTree touches (refusals, order, failures left behind, links, the folder to
// keep).

#include "folders/folder_ops.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/fakes/fake_file_system.h"
#include "tests/shared_facts.h"

namespace {

using Calls = std::vector<std::string>;
using facts::Then;

TEST(IsDirectory, OnlyTheDirectoryAttributeItselfCounts) {
  struct RawAnswer : FakeFileSystem {
    unsigned answer = 0;
    unsigned PathIsDirectory(const std::string&) override { return answer; }
  };
  const struct { unsigned raw; bool isDirectory; } kCases[] = {
      {16, true}, {0, false}, {1, false}, {0x11, false}, {0x30, false}};
  for (const auto& c : kCases) {
    RawAnswer fs;
    fs.answer = c.raw;
    EXPECT_EQ(FolderOps(fs).IsDirectory("C:\\g"), c.isDirectory) << c.raw;
  }
}

TEST(MakeDirectoryPath, HandsOverAPathEndingInOneBackslash) {
  const struct { const char* given; const char* handedOver; } kCases[] = {
      {"C:\\g\\Cross", "C:\\g\\Cross\\"},
      {"C:\\g\\Cross\\", "C:\\g\\Cross\\"},
      {"", "\\"},
      // "誠" ends in byte 0x5C: only the last byte is looked at, so nothing is added.
      {"C:\\g\\\xD5\x5C", "C:\\g\\\xD5\x5C"},
  };
  for (const auto& c : kCases) {
    FakeFileSystem fs;
    FolderOps(fs).MakeDirectoryPath(c.given);
    EXPECT_EQ(fs.calls, Calls{std::string("MakeSureDirectoryPathExists ") + c.handedOver})
        << c.given;
  }
}

TEST(MakeDirectoryPath, CreatesTheLastLevelAndAnswersFalseWithoutDbghelp) {
  FakeFileSystem fs;
  fs.AddFolder("C:");
  EXPECT_TRUE(FolderOps(fs).MakeDirectoryPath("C:\\g\\Cross"));
  EXPECT_TRUE(fs.IsFolder("C:\\g\\Cross"));

  FakeFileSystem noDbghelp;
  noDbghelp.dbghelpMissing = true;
  EXPECT_FALSE(FolderOps(noDbghelp).MakeDirectoryPath("C:\\g\\Cross"));
  EXPECT_FALSE(noDbghelp.Exists("C:\\g"));
}

TEST(DeleteDirectoryTree, RefusesEmptyTextAndDriveRootsTouchingNothing) {
  // Also every other spelling of a root: Windows reads "C:\\\\" and "C:/" as "C:\\", "\\" as
  // the current drive's root and "." as the current folder.
  const char* const kRefused[] = {"", "   ", "C:", "C:\\", "  C:", "   C:\\", "Z:\\", "?:",
                                  " C:\\\\", "C:/", "C:\\.", "\\", "/", ".", "..\\"};
  for (const char* path : kRefused) {
    FakeFileSystem fs;
    fs.AddFile("C:\\g\\Cross\\a.txt");
    EXPECT_FALSE(FolderOps(fs).DeleteDirectoryTree(path)) << '"' << path << '"';
    EXPECT_TRUE(fs.calls.empty()) << '"' << path << '"';
  }
}

// The path the caller checked is the one worked on: leading spaces are not trimmed (" C:\x" is
// no "C:\x" to Windows either).
TEST(DeleteDirectoryTree, WorksOnThePathExactlyAsGiven) {
  const struct { const char* given; bool removed; } kCases[] = {
      {"C:\\x", true}, {"  C:\\x", false}, {" C:\\.x", false}, {"x", true}};
  for (const auto& c : kCases) {
    FakeFileSystem fs;
    fs.AddFolder("C:\\x");
    fs.AddFolder("C:\\.x");
    fs.AddFolder("x");
    fs.calls.clear();
    EXPECT_EQ(FolderOps(fs).DeleteDirectoryTree(c.given), c.removed) << c.given;
    EXPECT_EQ(fs.calls.front(), std::string("GetPathAttributes ") + c.given) << c.given;
    EXPECT_EQ(fs.ListTree().size(), c.removed ? 3u : 4u) << c.given;
  }
}

// The calls that hold a folder open and list it, and those that remove an entry through its own
// handle once the handle says it is where it was listed.
Calls HeldAndListed(const std::string& folder) {
  return {"OpenForListing " + folder, "ReadEntryInfo " + folder, "FinalPathOf " + folder,
          "FindFiles " + folder + "\\*.*"};
}
Calls Removed(const std::string& entry) {
  return {"OpenForDeletion " + entry, "FinalPathOf " + entry, "DeleteEntry " + entry,
          "CloseEntry " + entry};
}

TEST(DeleteDirectoryTree, HoldsEachFolderWhileItIsListedAndEmptiedThenGoesDepthFirst) {
  FakeFileSystem fs;
  fs.AddFile("C:\\g\\Cross\\a\\1.txt");
  fs.AddFolder("C:\\g\\Cross\\a\\b");
  fs.AddFile("C:\\g\\Cross\\z.txt");
  FolderOps ops(fs);

  EXPECT_TRUE(ops.DeleteDirectoryTree("C:\\g\\Cross"));

  // The path's own attributes are read first (Wine tells a link given as the folder only so);
  // every folder stays open from before it is listed until everything in it is gone.
  const std::string cross = "C:\\g\\Cross", a = cross + "\\a", b = a + "\\b";
  Calls expected = {"GetPathAttributes " + cross};
  for (const Calls& part :
       {HeldAndListed(cross), HeldAndListed(a), Removed(a + "\\1.txt"), HeldAndListed(b),
        Calls{"CloseEntry " + b}, Removed(b), Calls{"CloseEntry " + a}, Removed(a),
        Removed(cross + "\\z.txt"), Calls{"CloseEntry " + cross}, Removed(cross)})
    expected.insert(expected.end(), part.begin(), part.end());
  EXPECT_EQ(fs.calls, expected);
  EXPECT_EQ(fs.ListTree(), Calls({"C:\\", "C:\\g\\"}));
  EXPECT_EQ(fs.OpenHandles(), 0u);
}

// A file another process holds open: everything else goes, the chain above it stays.
TEST(DeleteDirectoryTree, GoesOnPastWhatCannotBeRemovedAndAnswersFalse) {
  FakeFileSystem fs;
  fs.AddFile("C:\\g\\Cross\\a\\held.dll");
  fs.AddFile("C:\\g\\Cross\\a\\free.txt");
  fs.AddFile("C:\\g\\Cross\\b\\c.txt");
  fs.AddFile("C:\\g\\Cross\\d.txt");
  fs.failRemove = {"C:\\g\\Cross\\a\\held.dll"};

  EXPECT_FALSE(FolderOps(fs).DeleteDirectoryTree("C:\\g\\Cross"));

  EXPECT_EQ(fs.ListTree("C:\\g\\Cross"),
            Calls({"C:\\g\\Cross\\", "C:\\g\\Cross\\a\\", "C:\\g\\Cross\\a\\held.dll"}));
  EXPECT_EQ(fs.CallsOf("DeleteEntry").back(), "DeleteEntry C:\\g\\Cross");
}

TEST(DeleteDirectoryTree, OnAMissingPathOrAFileAnswersFalseAndRemovesNothing) {
  for (const char* path : {"C:\\g\\missing", "C:\\g\\file.txt"}) {
    FakeFileSystem fs;
    fs.AddFile("C:\\g\\file.txt");
    const Calls before = fs.ListTree();
    EXPECT_FALSE(FolderOps(fs).DeleteDirectoryTree(path)) << path;
    EXPECT_EQ(fs.ListTree(), before) << path;
  }
}

// The link stands for a junction inside Cross pointing anywhere on the machine.
TEST(DeleteDirectoryTree, RemovesLinksAsLinksWithoutListingTheirTargets) {
  FakeFileSystem fs;
  fs.AddFile("D:\\data\\keep.txt");
  fs.AddFile("D:\\data\\sub\\keep2.txt");
  fs.AddFile("D:\\one.txt");
  fs.AddFolderLink("C:\\g\\Cross\\junction", "D:\\data");
  fs.AddFileLink("C:\\g\\Cross\\sub\\file-link", "D:\\one.txt");
  const Calls outside = fs.ListTree("D:");

  EXPECT_TRUE(FolderOps(fs).DeleteDirectoryTree("C:\\g\\Cross"));

  EXPECT_EQ(fs.ListTree("D:"), outside);
  EXPECT_FALSE(fs.Exists("C:\\g\\Cross"));
  EXPECT_EQ(fs.CallsOf("FindFiles"),
            Calls({"FindFiles C:\\g\\Cross\\*.*", "FindFiles C:\\g\\Cross\\sub\\*.*"}));
  EXPECT_EQ(fs.CallsOf("DeleteEntry"),
            Calls({"DeleteEntry C:\\g\\Cross\\junction", "DeleteEntry C:\\g\\Cross\\sub\\file-link",
                   "DeleteEntry C:\\g\\Cross\\sub", "DeleteEntry C:\\g\\Cross"}));
}

// Cross itself a junction or a symbolic link (players link game folders away): removed as a
// link, never listed, the folder it points to left as it was, empty or not.
TEST(DeleteDirectoryTree, TakesTheFolderItselfForALinkWhenItIsOne) {
  const struct {
    const char* what;
    bool folderLink;
    Calls outside;  // what the link points to, all of which stays
    bool answer;
  } kCases[] = {
      {"a folder link to a folder with files", true, {"D:\\", "D:\\data\\", "D:\\data\\keep.txt"},
       true},
      {"a folder link to an empty folder", true, {"D:\\", "D:\\data\\"}, true},
      {"a file link: no folder to remove", false, {"D:\\", "D:\\data\\", "D:\\data\\keep.txt"},
       false},
  };
  for (const auto& c : kCases) {
    FakeFileSystem fs;
    for (const std::string& path : c.outside) {
      if (path.back() == '\\') fs.AddFolder(path);
      else fs.AddFile(path);
    }
    fs.AddFile("C:\\g\\Cross111\\old.dll");
    if (c.folderLink) fs.AddFolderLink("C:\\g\\Cross", "D:\\data");
    else fs.AddFileLink("C:\\g\\Cross", "D:\\data\\keep.txt");
    fs.calls.clear();

    EXPECT_EQ(FolderOps(fs).DeleteDirectoryTree("C:\\g\\Cross"), c.answer) << c.what;

    EXPECT_EQ(fs.ListTree("D:"), c.outside) << c.what;
    EXPECT_EQ(fs.CallsOf("FindFiles"), Calls()) << c.what;
    EXPECT_EQ(fs.CallsOf("DeleteEntry"), c.answer ? Calls{"DeleteEntry C:\\g\\Cross"} : Calls())
        << c.what;
    EXPECT_EQ(fs.Exists("C:\\g\\Cross"), !c.answer) << c.what;
    EXPECT_TRUE(fs.Exists("C:\\g\\Cross111\\old.dll")) << c.what;
  }
}

// The whole game folder moved to another drive and linked back: a link above the folder being
// deleted is followed as usual.
TEST(DeleteDirectoryTree, WorksThroughALinkAboveTheFolder) {
  FakeFileSystem fs;
  fs.AddFile("E:\\games\\lol\\Cross\\a.dll");
  fs.AddFile("E:\\games\\lol\\Cross\\sub\\b.dll");
  fs.AddFile("E:\\games\\lol\\Cross111\\old.dll");
  fs.AddFolderLink("C:\\lol", "E:\\games\\lol");

  EXPECT_TRUE(FolderOps(fs).DeleteDirectoryTree("C:\\lol\\Cross"));

  EXPECT_EQ(fs.ListTree("E:\\games"),
            Calls({"E:\\games\\", "E:\\games\\lol\\", "E:\\games\\lol\\Cross111\\",
                   "E:\\games\\lol\\Cross111\\old.dll"}));
  EXPECT_TRUE(fs.Exists("C:\\lol"));
}

// Two names for one folder: whatever name or chain of links leads to the folder to keep, it and
// everything in it stay, compared by identity. When the folder to delete is that one or holds it,
// nothing at all is deleted; a link given as the folder to delete goes as a link all the same.
TEST(DeleteTreeKeeping, NeverTheFolderToKeepNorOneThatHoldsIt) {
  using Links = std::vector<std::pair<std::string, std::string>>;  // link, target
  const Calls kCross = {"D:\\g\\Cross\\a.dll", "D:\\g\\Cross\\sub\\b.dll",
                        "D:\\g\\Cross\\sub\\deep\\c.dll"};
  const std::string cross111 = "D:\\g\\Cross111";
  const struct {
    const char* what;
    Calls files;
    Links links;
    std::string keep;
    TreeDeletion answer;
  } kCases[] = {
      {"the backup a link to Cross", kCross, {{cross111, "D:\\g\\Cross"}}, cross111,
       TreeDeletion::kReachesKept},
      {"the backup a link to a folder in Cross", kCross, {{cross111, "D:\\g\\Cross\\sub"}},
       cross111, TreeDeletion::kReachesKept},
      {"two links on the way, deep in Cross", kCross,
       {{cross111, "E:\\j"}, {"E:\\j", "D:\\g\\Cross\\sub\\deep"}}, cross111,
       TreeDeletion::kReachesKept},
      {"Cross named through a link above the game", kCross, {{"E:\\lol", "D:\\g"}},
       "E:\\lol\\Cross", TreeDeletion::kReachesKept},
      {"a backup of its own", Then(kCross, {cross111 + "\\old.dll"}), {}, cross111,
       TreeDeletion::kRemoved},
      {"no backup: it may have been moved into Cross a moment ago", kCross, {}, cross111,
       TreeDeletion::kReachesKept},
      {"a link to nothing", kCross, {{cross111, "D:\\gone"}}, cross111,
       TreeDeletion::kReachesKept},
      {"Cross a link to the backup: only the link goes", {cross111 + "\\old.dll"},
       {{"D:\\g\\Cross", cross111}}, cross111, TreeDeletion::kRemoved},
  };
  for (const auto& c : kCases) {
    FakeFileSystem fs;
    for (const std::string& file : c.files) fs.AddFile(file);
    fs.AddFile("D:\\g\\Game.exe");
    for (const auto& [link, target] : c.links) fs.AddFolderLink(link, target);
    const Calls before = fs.ListTree();

    EXPECT_EQ(FolderOps(fs).DeleteTreeKeeping("D:\\g\\Cross", c.keep), c.answer) << c.what;

    Calls expected;
    for (const std::string& path : before)
      if (c.answer != TreeDeletion::kRemoved || path.rfind("D:\\g\\Cross\\", 0) != 0) expected.push_back(path);
    EXPECT_EQ(fs.ListTree(), expected) << c.what;
    if (c.answer == TreeDeletion::kReachesKept) {
      EXPECT_EQ(fs.CallsOf("FindFiles"), Calls()) << c.what;
      EXPECT_EQ(fs.CallsOf("DeleteEntry"), Calls()) << c.what;
    }
    EXPECT_EQ(fs.OpenHandles(), 0u) << c.what;
  }
}

// The folder to keep is held open from before the deletion starts to its end: no other program
// can rename it meanwhile, nor a folder above it (nor move it into the tree being deleted).
TEST(DeleteTreeKeeping, HoldsTheFolderToKeepWhileItDeletes) {
  FakeFileSystem fs;
  fs.AddFile("D:\\g\\Cross\\a.dll");
  fs.AddFile("D:\\g\\Cross\\sub\\b.dll");
  fs.AddFile("D:\\g\\Cross111\\old.dll");
  int tried = 0;
  fs.beforeCall = [&] {
    if (fs.calls.empty()) return;  // the first call opens it
    ++tried;
    EXPECT_FALSE(fs.RenameAsOther("D:\\g\\Cross111", "D:\\g\\Cross\\moved")) << fs.calls.back();
    EXPECT_FALSE(fs.RenameAsOther("D:\\g", "D:\\h")) << fs.calls.back();
  };

  EXPECT_EQ(FolderOps(fs).DeleteTreeKeeping("D:\\g\\Cross", "D:\\g\\Cross111"),
            TreeDeletion::kRemoved);

  EXPECT_GT(tried, 10);
  EXPECT_EQ(fs.calls.front(), "OpenForKeeping D:\\g\\Cross111");
  EXPECT_EQ(fs.calls.back(), "CloseEntry D:\\g\\Cross111");
  fs.beforeCall = nullptr;
  EXPECT_TRUE(fs.RenameAsOther("D:\\g\\Cross111", "D:\\g\\Cross"));
}

// Whether any call worked on exactly `path`, listing it included.
bool WorkedOn(const Calls& calls, const std::string& path) {
  for (const std::string& call : calls) {
    const std::string argument = call.substr(call.find(' ') + 1);
    if (argument == path || argument == path + "\\*.*") return true;
  }
  return false;
}

// Lists `extra` in C:\g\Cross besides what the fake holds: names Windows never lists but Wine
// hands over from Linux as they stand.
struct ListsExtraNames : FakeFileSystem {
  std::vector<platform::FoundEntry> extra;
  bool FindFiles(const std::string& pattern, std::vector<platform::FoundEntry>* entries) override {
    const bool found = FakeFileSystem::FindFiles(pattern, entries);
    if (pattern == "C:\\g\\Cross\\*.*") entries->insert(entries->end(), extra.begin(), extra.end());
    return found;
  }
};

// A name is joined to its folder only when the path then names that entry and nothing else. The
// rejected ones are what Win32 path parsing reads as more than a name.
TEST(DeleteDirectoryTree, JoinsOnlyNamesThatAreOnePathComponent) {
  const struct { const char* name; bool joined; } kCases[] = {
      // separators, the drive or stream colon, ".", "..", and names made of them
      {"", false}, {".", false}, {"..", false}, {"..\\x", false}, {"a\\..", false},
      {"..\\..\\Windows", false}, {"/x", false}, {"a/b", false}, {"C:x", false},
      {"x.dll:stream", false},
      // trailing dots and spaces are dropped by Win32: "..." is the folder itself, "a." is "a"
      {"...", false}, {"a.", false}, {"a ", false}, {". ", false},
      // wildcards, characters no Windows name holds, control characters
      {"a*", false}, {"a?", false}, {"a<", false}, {"a>", false}, {"a|", false}, {"a\"", false},
      {"a\tb", false}, {"\x01", false},
      // devices, with or without an extension
      {"CON", false}, {"nul.txt", false}, {"com1", false}, {"LPT9.log", false}, {"aux .d", false},
      // a lead byte hides no separator that is not a trail byte, nor one after its character
      {"\x81/x", false}, {"\x81:x", false}, {"\xD5\x5C\\x", false},
      // a lead byte at the end would take the joining backslash for its second byte
      {"a\x81", false}, {"\xD5", false},
      // single names, code page 936 ones with a trail byte 0x5C included
      {".hidden", true}, {"a b", true}, {"x.y.z", true}, {"console", true}, {"com10", true},
      {"\xD5\x5C", true}, {"\xD5\x5C.dll", true}, {"\x81\x5Cx", true}, {"英雄.dll", true}, {" lead", true},
  };
  for (const auto& c : kCases) {
    for (const unsigned long attributes : {FakeFileSystem::kArchive, FakeFileSystem::kDirectory}) {
      ListsExtraNames fs;
      fs.AddFile("C:\\g\\Cross\\z.txt");
      fs.extra = {{c.name, attributes}};
      const std::string joined = std::string("C:\\g\\Cross\\") + c.name;

      FolderOps(fs).DeleteDirectoryTree("C:\\g\\Cross");

      EXPECT_EQ(WorkedOn(fs.calls, joined), c.joined) << '"' << c.name << "\" " << attributes;
      EXPECT_FALSE(fs.Exists("C:\\g\\Cross\\z.txt")) << c.name;
    }
  }
}

// However a listing lies (every folder holding itself under a name with a backslash and the
// same child twice, and every folder opened holding one more, without end), each path is listed
// once and no deeper than an ANSI path reaches; the deletion ends and answers false.
TEST(DeleteDirectoryTree, EndsWhateverTheListingsHold) {
  struct EndlessListing : FakeFileSystem {
    platform::EntryHandle OpenEntry(const std::string& path, platform::OpenFor purpose) override {
      AddFolder(path + "\\d");
      return FakeFileSystem::OpenEntry(path, purpose);
    }
    bool FindFiles(const std::string& pattern, std::vector<platform::FoundEntry>* entries) override {
      calls.push_back("FindFiles " + pattern);
      *entries = {{".", kDirectory}, {"..", kDirectory}, {"x\\..", kDirectory},
                  {"d", kDirectory}, {"d", kDirectory}};
      return true;
    }
  };
  EndlessListing fs;
  fs.AddFolder("C:\\g\\Cross");

  EXPECT_FALSE(FolderOps(fs).DeleteDirectoryTree("C:\\g\\Cross"));

  const Calls listed = fs.CallsOf("FindFiles");
  EXPECT_GT(listed.size(), 100u);
  EXPECT_LE(listed.size(), static_cast<size_t>(platform::kMaxPath) + 1);
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
  EXPECT_EQ(fs.OpenHandles(), 0u);
}

TEST(RemoveEmptyDirectory, RemovesOnlyTheOneFolderWhenEmpty) {
  FakeFileSystem fs;
  fs.AddFolder("C:\\g\\Cross\\empty");
  fs.AddFile("C:\\g\\Cross\\full\\a.txt");
  FolderOps ops(fs);

  EXPECT_TRUE(ops.RemoveEmptyDirectory("C:\\g\\Cross\\empty"));
  EXPECT_FALSE(ops.RemoveEmptyDirectory("C:\\g\\Cross\\full"));

  EXPECT_EQ(fs.calls, Calls({"RemoveOneDirectory C:\\g\\Cross\\empty",
                             "RemoveOneDirectory C:\\g\\Cross\\full"}));
  EXPECT_TRUE(fs.Exists("C:\\g\\Cross\\full\\a.txt"));
}

}  // namespace
