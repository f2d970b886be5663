// What an unfriendly player can put in the program's way, on the real Kestrova.exe under Wine:
// Cross or Cross111 itself a link to a folder outside the game (a Unix symlink stands in for a
// junction), names inside them that are no single path component (Wine lists Linux names as
// they stand, backslashes included), names that lead back to Cross, and Cross and Cross111 one
// folder (or one inside the other) under two names. Whatever the folders
// hold, nothing outside Cross and Cross111 changes (checked here and by the outside guard), and
// the folder the click does not delete keeps every file.
#include <string>
#include <vector>

#include "app/texts.h"
#include "tests/e2e/fault_steps.h"

namespace e2e {
namespace {

using Lines = std::vector<std::string>;

constexpr const char* kAsked = texts::kOverwriteBackup;
using texts::kOptimizeFailed;
using texts::kRestoreFailed;

struct Hostile {
  const char* name;
  const char* what;
  const char* shape;  // shell commands, run in the game folder before the program starts
  int button;
  int answer;         // to the question, if it comes; every other notice is answered OK
  Lines notices;
  bool ends;          // the program ends with exit code 0; else the window stays open
  const char* kept;   // the folder the click must leave as it was: "Cross" or "Cross111"
};

// Wine can't remove a link to a folder that holds files (RemoveDirectoryA fails on it; Windows
// removes the link alone), so the link cases end in the failure notices here.
const Hostile kHostile[] = {
    {"RestoreCrossLinkedOutside",
     "还原, Cross a link to a folder outside: only the link may go",
     "rm -rf Cross; ln -s ../outside Cross", ids::按钮2, IDYES, {kRestoreFailed}, true,
     "Cross111"},
    {"OptimizeYesBackupLinkedOutside",
     "优化 Yes, Cross111 a link to a folder outside: only the link may go",
     "rm -rf Cross111; ln -s ../outside Cross111", ids::按钮1, IDYES, {kAsked, kOptimizeFailed},
     false, "Cross"},
    {"OptimizeNoBackupLinkedToEmpty",
     "优化 No, Cross111 a link to an empty folder outside: a link is no empty backup",
     "rm -rf Cross111; mkdir ../outside/empty; ln -s ../outside/empty Cross111", ids::按钮1, IDNO,
     {kAsked}, false, "Cross"},
    {"RestoreFolderNamedUpTwiceToOutside",
     "还原, a folder in Cross named ..\\..\\outside", "mkdir 'Cross/..\\..\\outside'", ids::按钮2,
     IDYES, {kRestoreFailed}, true, "Cross111"},
    {"RestoreFolderNamedUpToBackup",
     "还原, a folder in Cross named ..\\Cross111", "mkdir 'Cross/..\\Cross111'", ids::按钮2,
     IDYES, {kRestoreFailed}, true, "Cross111"},
    {"RestoreFileNamedIntoBackup",
     "还原, a file in Cross named ..\\Cross111\\old.dll", "touch 'Cross/..\\Cross111\\old.dll'",
     ids::按钮2, IDYES, {kRestoreFailed}, true, "Cross111"},
    {"OptimizeYesBackupFolderNamedUpTwiceToOutside",
     "优化 Yes, a folder in Cross111 named ..\\..\\outside", "mkdir 'Cross111/..\\..\\outside'",
     ids::按钮1, IDYES, {kAsked, kOptimizeFailed}, false, "Cross"},
    {"RestoreTwoFoldersLeadingBackToCross",
     "还原, two folders in Cross whose names lead back to it", "mkdir 'Cross/a\\..' 'Cross/b\\..'",
     ids::按钮2, IDYES, {kRestoreFailed}, true, "Cross111"},
    // Two names for one folder: the folder the click keeps is never deleted, nor renamed.
    {"OptimizeYesCrossLinkedToBackup",
     "优化 Yes, Cross a link to Cross111: the backup is what Cross shows, nothing goes",
     "rm -rf Cross; ln -s Cross111 Cross", ids::按钮1, IDYES, {kAsked, kOptimizeFailed}, false,
     "Cross111"},
    {"OptimizeYesCrossLinkedIntoBackup",
     "优化 Yes, Cross a link to a folder in Cross111: nothing goes",
     "rm -rf Cross; mkdir Cross111/in; echo in > Cross111/in/x.dll; ln -s Cross111/in Cross",
     ids::按钮1, IDYES, {kAsked, kOptimizeFailed}, false, "Cross111"},
    {"RestoreBackupLinkedToCross",
     "还原, Cross111 a link to Cross: Cross is the only copy, nothing goes",
     "rm -rf Cross111; ln -s Cross Cross111", ids::按钮2, IDYES, {kRestoreFailed}, true, "Cross"},
    {"RestoreBackupLinkedIntoCross", "还原, Cross111 a link to a folder in Cross: nothing goes",
     "rm -rf Cross111; ln -s Cross/sub Cross111", ids::按钮2, IDYES, {kRestoreFailed}, true,
     "Cross"},
};

void PrintTo(const Hostile& c, std::ostream* out) { *out << c.what; }

// Each case makes names the harness can't delete by their Windows names; the Unix shell removes
// them however the case ended.
class HostileFolders : public ::testing::TestWithParam<Hostile> {
 protected:
  void TearDown() override { RunUnixScript("rm -rf Cross Cross111", game_.Path()); }

  GameFolder game_;
};

// Proves each ends with its notices, leaves the folder outside the game and the folder the click
// does not delete byte for byte as they were, and (the loop case) ends at all.
TEST_P(HostileFolders, NothingOutsideCrossAndCross111ChangesAndTheOtherFolderStays) {
  const Hostile& c = GetParam();
  game_.AddFile("英雄联盟卸载.exe");
  game_.AddFile("Cross\\a.dll", "new-a");
  game_.AddFile("Cross\\sub\\b.dll", "new-b");
  game_.AddFile("Cross111\\old.dll", "old");
  game_.AddFile("..\\outside\\keep.txt", "keep");
  game_.AddFile("..\\outside\\deeper\\keep2.txt", "keep too");
  const std::string outside = game_.Path() + "\\..\\outside";
  if (!RunUnixScript(c.shape, game_.Path())) GTEST_SKIP() << "no Unix shell (not under Wine)";
  const Lines outsideBefore = ContentsOf(outside);
  const std::string kept = game_.Path() + "\\" + c.kept;
  const Lines keptBefore = ContentsOf(kept);
  InstallSourceEntry entry(game_.Path());
  {
    Process app = StartKestrova();
    HWND window = WaitForMainWindow(app);
    ASSERT_TRUE(window);
    ClickThrough(app, window, c.button, c.notices, c.answer, c.ends);
  }
  EXPECT_EQ(ContentsOf(outside), outsideBefore);
  EXPECT_EQ(ContentsOf(kept), keptBefore);
}

INSTANTIATE_TEST_SUITE_P(Wine, HostileFolders, ::testing::ValuesIn(kHostile), RowName<Hostile>);

}  // namespace
}  // namespace e2e
