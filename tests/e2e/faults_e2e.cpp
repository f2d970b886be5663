// Real faults under Wine on the real Kestrova.exe: a read-only file, a file open without delete
// sharing, a handle held on a folder, each where it hits 优化 or 还原. Each case checks the
// notices, the buttons, whether the program ends, and every file left, byte for byte.
#include <algorithm>
#include <optional>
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
using facts::Then;

const facts::Notice& kAsked = facts::kOverwriteQuestion;
using facts::kOptimizeFailed;
using facts::kRestoreFailed;
constexpr DWORD kNoDeleteSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Cross and a backup, each with a file at the top and one a level down.
const Lines kCross = {"Cross\\", "Cross\\a.dll=new-a", "Cross\\sub\\", "Cross\\sub\\b.dll=new-b"};
const Lines kBackup = {"Cross111\\", "Cross111\\a.dll=old-a", "Cross111\\deep\\",
                       "Cross111\\deep\\c.dll=old-c"};

struct WineFault {
  const char* name;
  const char* what;
  int button;
  Lines before;          // as ContentsOf gives it
  const char* held;      // opened by the driver (another program) without delete sharing
  const char* readOnly;  // a file made read-only
  facts::Notices notices;  // the question is answered Yes, the rest OK
  bool ends;             // the program ends with exit code 0; else the window stays open
  const char* buttons;   // while the window stays open
  Lines after;
};

const WineFault kWineFaults[] = {
    {"OptimizeYesReadOnlyFileInBackup",
     "优化, Yes: a read-only file in the old backup stays, so the rename fails", ids::kOptimizeButton,
     Then(kBackup, kCross), nullptr, "Cross111\\deep\\c.dll", {kAsked, kOptimizeFailed}, false,
     "优化 on, 还原 on",
     Then({"Cross111\\", "Cross111\\deep\\", "Cross111\\deep\\c.dll=old-c"}, kCross)},
    {"OptimizeYesBackupFileHeld",
     "优化, Yes: a file of the old backup open without delete sharing stays", ids::kOptimizeButton,
     Then(kBackup, kCross), "Cross111\\a.dll", nullptr, {kAsked, kOptimizeFailed}, false,
     "优化 on, 还原 on", Then({"Cross111\\", "Cross111\\a.dll=old-a"}, kCross)},
    {"OptimizeEmptyBackupHeld",
     "优化: an empty Cross111 held open can't be removed, so the rename fails", ids::kOptimizeButton,
     Then({"Cross111\\"}, kCross), "Cross111", nullptr, {kOptimizeFailed}, false,
     "优化 on, 还原 off", Then({"Cross111\\"}, kCross)},
    {"RestoreCrossFileHeld",
     "还原: a file in Cross open without delete sharing stays; the backup is untouched",
     ids::kRestoreButton, Then(kBackup, kCross), "Cross\\sub\\b.dll", nullptr, {kRestoreFailed}, true, "",
     Then(kBackup, {"Cross\\", "Cross\\sub\\", "Cross\\sub\\b.dll=new-b"})},
    {"RestoreBackupHeld",
     "还原: Cross111 held open: Cross goes, the rename fails, the backup is untouched",
     ids::kRestoreButton, Then(kBackup, kCross), "Cross111", nullptr, {kRestoreFailed}, true, "", kBackup},
    {"RestoreCrossFolderHeld",
     "还原: a folder in Cross held open stays with the folders above it", ids::kRestoreButton,
     Then(kBackup, kCross), "Cross\\sub", nullptr, {kRestoreFailed}, true, "",
     Then(kBackup, {"Cross\\", "Cross\\sub\\"})},
};

// Everything below the game folder but the uninstaller.
Lines Left(const GameFolder& game) {
  Lines left = ContentsOf(game.Path());
  left.erase(std::remove(left.begin(), left.end(), "英雄联盟卸载.exe=x"), left.end());
  return left;
}

void PrintTo(const WineFault& c, std::ostream* out) { *out << c.what; }

class WineFaults : public ::testing::TestWithParam<WineFault> {};

// Proves each row ends with its notice and leaves the backup, or what the Yes allowed.
TEST_P(WineFaults, EndsWithItsNoticeAndLeavesTheBackupOrWhatYesAllowed) {
  const WineFault& c = GetParam();
  GameFolder game;
  game.AddFile("英雄联盟卸载.exe");
  AddEntries(game, c.before);
  ASSERT_EQ(Left(game), c.before);
  if (c.readOnly)
    SetFileAttributesA((game.Path() + "\\" + c.readOnly).c_str(), FILE_ATTRIBUTE_READONLY);
  std::optional<HeldOpen> held;
  if (c.held) {
    held.emplace(game.Path() + "\\" + c.held, kNoDeleteSharing);
    ASSERT_TRUE(held->Held()) << c.held;
  }
  InstallSourceEntry entry(game.Path());
  Process app = StartKestrova();
  HWND window = WaitForMainWindow(app);
  ASSERT_TRUE(window);

  ClickThrough(app, window, c.button, Replies(c.notices, IDYES), c.ends);
  if (!c.ends) {
    EXPECT_EQ(ButtonStates(window), c.buttons);
  }
  held.reset();
  EXPECT_EQ(Left(game), c.after);
}

INSTANTIATE_TEST_SUITE_P(Wine, WineFaults, ::testing::ValuesIn(kWineFaults),
                         RowName<WineFault>);

}  // namespace
}  // namespace e2e
