// What an unfriendly player can put in the program's way, on the real Kestrova.exe: Cross or
// Cross111 itself a link to a folder outside the game (a junction or a symbolic link; under Wine
// a Unix symbolic link stands in for both), names inside them that are no single path component
// (only Wine can show these: it lists Linux names as they stand, backslashes included), names
// that lead back to Cross, and Cross and Cross111 one folder (or one inside the other) under two
// names. Whatever the folders hold, nothing outside Cross and Cross111 changes (checked here and
// by the outside guard), and the files of the folder the click does not delete are all kept.
#include <string>
#include <vector>

#include "tests/e2e/app_test.h"
#include "tests/e2e/disk.h"
#include "tests/e2e/player.h"
#include "tests/e2e/processes.h"
#include "tests/e2e/registry.h"
#include "tests/e2e/screen.h"
#include "tests/shared_facts.h"

namespace e2e {
namespace {

using facts::Lines;

const facts::Notice& kAsked = facts::kOverwriteQuestion;
using facts::kOptimizeDone, facts::kOptimizeFailed, facts::kRestoreDone, facts::kRestoreFailed;

// How a case ends.
struct Ending {
  facts::Notices notices;
  bool ends;           // the program ends with exit code 0; else the window stays open
  const char* keptAt;  // where the files of the folder the click must not lose are afterwards
};

struct Hostile {
  const char* name;
  const char* what;
  const char* replaced;       // Cross or Cross111, removed before the shapes are made; or null
  std::vector<Shape> shapes;  // made below the game folder before the program starts
  int button;
  int answer;        // to the question, if it comes; every other notice is answered OK
  const char* kept;  // the folder whose files the click must keep: "Cross" or "Cross111"
  // Windows removes a link alone; Wine can't remove a link to a folder that holds files
  // (RemoveDirectoryA fails on it), so there the link cases end in the failure notices.
  Ending onWine, onWindows;
};

const Ending kRestoreFailedEnds = {{kRestoreFailed}, true, "Cross111"};
const Ending kOptimizeYesFailed = {{kAsked, kOptimizeFailed}, false, "Cross"};
const Ending kBackupKeptAfterYes = {{kAsked, kOptimizeFailed}, false, "Cross111"};
const Ending kCrossKeptEnds = {{kRestoreFailed}, true, "Cross"};

const Hostile kHostile[] = {
    {"RestoreCrossLinkedOutside",
     "还原, Cross a junction to a folder outside: only the link may go", "Cross",
     {{Shape::Junction, "Cross", "../outside"}}, ids::kRestoreButton, IDYES, "Cross111",
     kRestoreFailedEnds, {{kRestoreDone}, false, "Cross"}},
    {"RestoreCrossSymlinkedOutside",
     "还原, Cross a symbolic link to a folder outside: only the link may go", "Cross",
     {{Shape::FolderSymlink, "Cross", "../outside"}}, ids::kRestoreButton, IDYES, "Cross111",
     kRestoreFailedEnds, {{kRestoreDone}, false, "Cross"}},
    {"OptimizeYesBackupLinkedOutside",
     "优化 Yes, Cross111 a junction to a folder outside: only the link may go", "Cross111",
     {{Shape::Junction, "Cross111", "../outside"}}, ids::kOptimizeButton, IDYES, "Cross",
     kOptimizeYesFailed, {{kAsked, kOptimizeDone}, false, "Cross111"}},
    {"OptimizeNoBackupLinkedToEmpty",
     "优化 No, Cross111 a junction to an empty folder outside: a link is no empty backup",
     "Cross111", {{Shape::Junction, "Cross111", "../outside/empty"}}, ids::kOptimizeButton, IDNO, "Cross",
     {{kAsked}, false, "Cross"}, {{kAsked}, false, "Cross"}},
    {"RestoreFolderNamedUpTwiceToOutside", "还原, a folder in Cross named ..\\..\\outside",
     nullptr, {{Shape::Folder, "Cross/..\\..\\outside", ""}}, ids::kRestoreButton, IDYES, "Cross111",
     kRestoreFailedEnds, kRestoreFailedEnds},
    {"RestoreFolderNamedUpToBackup", "还原, a folder in Cross named ..\\Cross111", nullptr,
     {{Shape::Folder, "Cross/..\\Cross111", ""}}, ids::kRestoreButton, IDYES, "Cross111",
     kRestoreFailedEnds, kRestoreFailedEnds},
    {"RestoreFileNamedIntoBackup", "还原, a file in Cross named ..\\Cross111\\old.dll", nullptr,
     {{Shape::File, "Cross/..\\Cross111\\old.dll", ""}}, ids::kRestoreButton, IDYES, "Cross111",
     kRestoreFailedEnds, kRestoreFailedEnds},
    {"OptimizeYesBackupFolderNamedUpTwiceToOutside",
     "优化 Yes, a folder in Cross111 named ..\\..\\outside", nullptr,
     {{Shape::Folder, "Cross111/..\\..\\outside", ""}}, ids::kOptimizeButton, IDYES, "Cross",
     kOptimizeYesFailed, kOptimizeYesFailed},
    {"RestoreTwoFoldersLeadingBackToCross",
     "还原, two folders in Cross whose names lead back to it", nullptr,
     {{Shape::Folder, "Cross/a\\..", ""}, {Shape::Folder, "Cross/b\\..", ""}}, ids::kRestoreButton, IDYES,
     "Cross111", kRestoreFailedEnds, kRestoreFailedEnds},
    // Two names for one folder: the folder the click keeps is never deleted, nor renamed.
    {"OptimizeYesCrossLinkedToBackup",
     "优化 Yes, Cross a link to Cross111: the backup is what Cross shows, nothing goes", "Cross",
     {{Shape::Junction, "Cross", "Cross111"}}, ids::kOptimizeButton, IDYES, "Cross111",
     kBackupKeptAfterYes, kBackupKeptAfterYes},
    {"OptimizeYesCrossLinkedIntoBackup", "优化 Yes, Cross a link to a folder in Cross111: nothing goes",
     "Cross", {{Shape::File, "Cross111/in/x.dll", ""}, {Shape::Junction, "Cross", "Cross111/in"}},
     ids::kOptimizeButton, IDYES, "Cross111", kBackupKeptAfterYes, kBackupKeptAfterYes},
    {"RestoreBackupLinkedToCross",
     "还原, Cross111 a link to Cross: Cross is the only copy, nothing goes", "Cross111",
     {{Shape::Junction, "Cross111", "Cross"}}, ids::kRestoreButton, IDYES, "Cross", kCrossKeptEnds,
     kCrossKeptEnds},
    {"RestoreBackupLinkedIntoCross", "还原, Cross111 a link to a folder in Cross: nothing goes",
     "Cross111", {{Shape::Junction, "Cross111", "Cross/sub"}}, ids::kRestoreButton, IDYES, "Cross",
     kCrossKeptEnds, kCrossKeptEnds},
};

void PrintTo(const Hostile& c, std::ostream* out) { *out << c.what; }

using HostileFolders = ::testing::TestWithParam<Hostile>;

// Proves each ends with its notices, leaves the folder outside the game as it was and keeps every
// file of the folder the click does not delete, and (the loop case) ends at all.
TEST_P(HostileFolders, NothingOutsideCrossAndCross111ChangesAndTheOtherFolderStays) {
  const Hostile& c = GetParam();
  GameFolder game;
  game.AddFile("英雄联盟卸载.exe");
  game.AddFile("Cross\\a.dll", "new-a");
  game.AddFile("Cross\\sub\\b.dll", "new-b");
  game.AddFile("Cross111\\old.dll", "old");
  game.AddFile("..\\outside\\keep.txt", "keep");
  game.AddFile("..\\outside\\deeper\\keep2.txt", "keep too");
  game.AddFolder("..\\outside\\empty");
  if (c.replaced) game.Remove(c.replaced);
  if (const CantDo cant = game.Make(c.shapes); !cant.empty()) GTEST_SKIP() << cant;
  const std::string outside = game.Path() + "\\..\\outside";
  const Lines outsideBefore = ContentsOf(outside);
  const Lines keptBefore = ContentsOf(game.Path() + "\\" + c.kept);
  const Ending& ending = UnderWine() ? c.onWine : c.onWindows;
  InstallSourceEntry entry(game.Path());
  {
    Process app = StartKestrova();
    HWND window = WaitForMainWindow(app);
    ASSERT_TRUE(window);
    ClickThrough(app, window, c.button, Replies(ending.notices, c.answer), ending.ends);
  }
  EXPECT_EQ(ContentsOf(outside), outsideBefore);
  EXPECT_EQ(ContentsOf(game.Path() + "\\" + ending.keptAt), keptBefore);
}

INSTANTIATE_TEST_SUITE_P(Player, HostileFolders, ::testing::ValuesIn(kHostile), RowName<Hostile>);

}  // namespace
}  // namespace e2e
