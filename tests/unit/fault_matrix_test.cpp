// Every Windows call whose failure the program handles, made to fail at the one step where it
// matters, over the whole program (start-up, the created event, a click, the end): the notices,
// the buttons, whether the program ends, and the files left. docs/faults.md has one line per row.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/program.h"
#include "tests/fakes/fake_platform.h"
#include "tests/shared_facts.h"

namespace {

using facts::Lines;
using facts::Notices;
using facts::Then;

// The game folder as the registry gives it and as the picker returns it.
const std::string kGame = "D:\\英雄联盟";
// Used as a prefix for every entry below the game folder; Listing cuts it off to give relative
// paths.
const std::string kInGame = kGame + "\\";
using facts::kUninstallKey;
// Prepare places this in the game folder in every row, so the picker route accepts the folder;
// Listing leaves it out.
constexpr char kUninstaller[] = "英雄联盟卸载.exe";

struct Fakes : FakePlatform {
  // Removes an entry of the game folder, files first and then its folders, deepest first, as
  // a person in Explorer would while the program runs.
  void RemoveByHand(const std::string& relative) {
    // First pass: only entries not ending in a backslash are files, and ListTree marks folders
    // that way.
    for (const std::string& path : files.ListTree(kInGame + relative)) {
      if (path.back() != '\\') files.DeleteOneFile(path);
    }
    // Listed again after the files are gone, so only folders remain.
    Lines folders = files.ListTree(kInGame + relative);
    // ListTree gives a folder before its contents, so reversing puts "Cross\sub\" before "Cross\"
    // and each removal meets an empty folder.
    std::reverse(folders.begin(), folders.end());  // deepest first
    for (const std::string& folder : folders) files.RemoveOneDirectory(folder);
  }
};

// None means no user action; the program then runs to its end with no click.
enum class Click { None, Optimize, Restore };

struct FaultCase {
  const char* call;  // the failing call and the step it fails at
  Lines before;      // below the game folder, besides the uninstaller; folders end in "\"
  // Runs last in Prepare, so it can undo the baseline, such as clearing the registry; null when
  // nothing changes.
  void (*atStart)(Fakes&);
  void (*beforeClick)(Fakes&);  // what happens while the window is open, or null
  Click click;
  // Whether the folder picker is expected to have been shown exactly once.
  bool pickerShown;
  Notices notices;      // in the order shown
  // The text facts::ButtonStates makes from the two enabled states, checked after the program
  // ends.
  const char* buttons;  // after everything
  bool ends;            // the program ended with exit code 0 (else it waits for the user)
  // Entries relative to the game folder, sorted, without the uninstaller; folders end in a
  // backslash.
  Lines after;
};

const Lines kCross = {"Cross\\", "Cross\\a.dll", "Cross\\sub\\", "Cross\\sub\\b.dll"};
const Lines kBackup = {"Cross111\\", "Cross111\\deep\\", "Cross111\\deep\\c.dll",
                       "Cross111\\old.dll"};
// Cross111 comes first because '1' sorts before '\', which is the order Listing's sort gives.
const Lines kBoth = Then(kBackup, kCross);
// After an optimize, Cross's contents sit in Cross111 and an empty Cross has been made in its
// place.
const Lines kMovedAside = {"Cross111\\", "Cross111\\a.dll", "Cross111\\sub\\",
                           "Cross111\\sub\\b.dll", "Cross\\"};
// After a restore, Cross111's contents are back under Cross and Cross111 is gone.
const Lines kRestored = {"Cross\\", "Cross\\deep\\", "Cross\\deep\\c.dll", "Cross\\old.dll"};

using facts::kOptimizeDone, facts::kOptimizeFailed, facts::kRestoreDone, facts::kRestoreFailed,
    facts::kWrongFolder;
const facts::Notice& kAsked = facts::kOverwriteQuestion;

// The registry gives nothing usable; the picker then hands back the game folder.
void PickTheGame(Fakes& f) {
  // Any non-null address stands for a picked item; here it is the fake shell's own.
  f.shell.chosenList = &f.shell;
  f.shell.chosenPath = kGame;
}
// Only the first message box gets Yes; later boxes get the fake's default.
void AnswerYes(Fakes& f) { f.boxes.answers = {platform::kIdYes}; }
// The client executable is present, but the process list cannot be taken, so the click goes ahead
// as if no client ran.
void ClientRunsButSnapshotFails(Fakes& f) {
  f.processes.exeFiles = {"LeagueClient.exe"};
  f.processes.snapshotFails = true;
}

// Each row starts from the registry pointing at the game folder, the uninstaller and the row's
// entries; start-up rows make no click.
const FaultCase kFaults[] = {
    // ---- At start: discovery ----
    {"RegOpenKeyExA: the key can't be opened", kBoth,
     [](Fakes& f) { f.registry.keys.clear(); PickTheGame(f); }, nullptr, Click::None, true, {},
     "优化 on, 还原 on", false, kBoth},
    {"RegQueryValueExA: type and size can't be read", kBoth,
     [](Fakes& f) { f.registry.failingQueryCall = 1; PickTheGame(f); }, nullptr, Click::None,
     true, {}, "优化 on, 还原 on", false, kBoth},
    {"RegQueryValueExA: the data can't be read", kBoth,
     [](Fakes& f) { f.registry.failingQueryCall = 2; PickTheGame(f); }, nullptr, Click::None,
     true, {}, "优化 on, 还原 on", false, kBoth},
    {"ExpandEnvironmentStringsA fails on a REG_EXPAND_SZ", kBoth,
     [](Fakes& f) {
       // An expandable value whose expansion fails gives no usable path, so the picker is opened.
       f.registry.keys[kUninstallKey]["InstallSource"] = {platform::kRegExpandSz, kGame};
       f.registry.expansionFails = true;
       PickTheGame(f);
     },
     nullptr, Click::None, true, {}, "优化 on, 还原 on", false, kBoth},
    {"SHBrowseForFolderA: the picker is cancelled", kBoth,
     [](Fakes& f) { f.registry.keys.clear(); }, nullptr, Click::None, true, {kWrongFolder},
     "优化 on, 还原 on", true, kBoth},
    {"SHGetPathFromIDListA: the picked item has no file-system path", kBoth,
     [](Fakes& f) {
       f.registry.keys.clear();
       // An item is chosen but no path is set for it, so it resolves to no file-system path.
       f.shell.chosenList = &f.shell;
     },
     nullptr, Click::None, true, {kWrongFolder}, "优化 on, 还原 on", true, kBoth},
    {"MessageBoxA answers 0 to the wrong-folder notice", kBoth,
     [](Fakes& f) {
       f.registry.keys.clear();
       // Answer 0 means the message box failed, yet the row still expects the program to end.
       f.boxes.answers = {0};
     },
     nullptr, Click::None, true, {kWrongFolder}, "优化 on, 还原 on", true, kBoth},
    {"MakeSureDirectoryPathExists: a missing Cross can't be made at start", kBackup,
     [](Fakes& f) { f.files.dbghelpMissing = true; }, nullptr, Click::None, false, {},
     "优化 off, 还原 on", false, kBackup},

    // ---- 优化 ----
    {"CreateToolhelp32Snapshot fails at 优化: no client counts as running", kCross,
     ClientRunsButSnapshotFails, nullptr, Click::Optimize, false, {kOptimizeDone},
     "优化 off, 还原 on", false, kMovedAside},
    {"MakeSureDirectoryPathExists: Cross, deleted by hand, can't be made again", kCross,
     nullptr,
     [](Fakes& f) {
       // Runs while the window is open: Cross is removed after start-up, then recreating it fails.
       f.RemoveByHand("Cross");
       f.files.dbghelpMissing = true;
     },
     Click::Optimize, false, {kOptimizeFailed}, "优化 on, 还原 off", false, {}},
    {"MakeSureDirectoryPathExists: the same with a backup: optimize fails before asking, the "
     "backup stays",
     kBoth, AnswerYes,
     [](Fakes& f) {
       // Yes is queued at start, but the failure comes before any question is shown, so kAsked is
       // not among the notices.
       f.RemoveByHand("Cross");
       f.files.dbghelpMissing = true;
     },
     Click::Optimize, false, {kOptimizeFailed}, "优化 on, 还原 on", false, kBackup},
    {"MoveFileA: Cross can't be renamed", kCross, [](Fakes& f) { f.files.failMove = true; },
     nullptr, Click::Optimize, false, {kOptimizeFailed}, "优化 on, 还原 off", false, kCross},
    {"MakeSureDirectoryPathExists: the new empty Cross can't be made", kCross,
     [](Fakes& f) { f.files.dbghelpMissing = true; }, nullptr, Click::Optimize, false,
     {kOptimizeDone}, "优化 off, 还原 on", false,
     {"Cross111\\", "Cross111\\a.dll", "Cross111\\sub\\", "Cross111\\sub\\b.dll"}},
    {"RemoveDirectoryA: an empty Cross111 can't be removed", Then({"Cross111\\"}, kCross),
     [](Fakes& f) { f.files.failRemove = {kInGame + "Cross111"}; }, nullptr, Click::Optimize,
     false, {kOptimizeFailed}, "优化 on, 还原 off", false, Then({"Cross111\\"}, kCross)},
    {"MessageBoxA answers 0 to the question: the backup stays", kBoth,
     [](Fakes& f) { f.boxes.answers = {0}; }, nullptr, Click::Optimize, false, {kAsked},
     "优化 on, 还原 on", false, kBoth},
    {"FindFirstFileA fails on Cross111 after Yes: nothing of the backup goes", kBoth,
     [](Fakes& f) {
       AnswerYes(f);
       // Listing Cross111 fails at its top, so nothing of it is removed.
       f.files.failFind = {kInGame + "Cross111\\*.*"};
     },
     nullptr, Click::Optimize, false, {kAsked, kOptimizeFailed}, "优化 on, 还原 on", false,
     kBoth},
    {"FindFirstFileA fails on a folder inside Cross111 after Yes", kBoth,
     [](Fakes& f) {
       AnswerYes(f);
       // Only the listing of the deep folder fails; old.dll goes, while deep and its file stay.
       f.files.failFind = {kInGame + "Cross111\\deep\\*.*"};
     },
     nullptr, Click::Optimize, false, {kAsked, kOptimizeFailed}, "优化 on, 还原 on", false,
     Then({"Cross111\\", "Cross111\\deep\\", "Cross111\\deep\\c.dll"}, kCross)},
    {"DeleteFileA fails on a file of Cross111 after Yes", kBoth,
     [](Fakes& f) {
       AnswerYes(f);
       // Only old.dll stays, together with the folder holding it.
       f.files.failRemove = {kInGame + "Cross111\\old.dll"};
     },
     nullptr, Click::Optimize, false, {kAsked, kOptimizeFailed}, "优化 on, 还原 on", false,
     Then({"Cross111\\", "Cross111\\old.dll"}, kCross)},
    {"RemoveDirectoryA fails on a folder inside Cross111 after Yes", kBoth,
     [](Fakes& f) {
       AnswerYes(f);
       // The deep folder stays, emptied of its file, and Cross111 with it.
       f.files.failRemove = {kInGame + "Cross111\\deep"};
     },
     nullptr, Click::Optimize, false, {kAsked, kOptimizeFailed}, "优化 on, 还原 on", false,
     Then({"Cross111\\", "Cross111\\deep\\"}, kCross)},

    // ---- 还原 ----
    {"CreateToolhelp32Snapshot fails at 还原: no client counts as running", kBoth,
     ClientRunsButSnapshotFails, nullptr, Click::Restore, false, {kRestoreDone},
     "优化 on, 还原 off", false, kRestored},
    {"FindFirstFileA fails on Cross: nothing goes", kBoth,
     [](Fakes& f) { f.files.failFind = {kInGame + "Cross\\*.*"}; }, nullptr, Click::Restore,
     false, {kRestoreFailed}, "优化 on, 还原 on", true, kBoth},
    {"FindFirstFileA fails on a folder inside Cross", kBoth,
     [](Fakes& f) { f.files.failFind = {kInGame + "Cross\\sub\\*.*"}; }, nullptr, Click::Restore,
     false, {kRestoreFailed}, "优化 on, 还原 on", true,
     Then(kBackup, {"Cross\\", "Cross\\sub\\", "Cross\\sub\\b.dll"})},
    {"DeleteFileA fails on a file of Cross", kBoth,
     [](Fakes& f) { f.files.failRemove = {kInGame + "Cross\\a.dll"}; }, nullptr, Click::Restore,
     false, {kRestoreFailed}, "优化 on, 还原 on", true,
     Then(kBackup, {"Cross\\", "Cross\\a.dll"})},
    {"RemoveDirectoryA fails on the emptied Cross", kBoth,
     [](Fakes& f) { f.files.failRemove = {kInGame + "Cross"}; }, nullptr, Click::Restore, false,
     {kRestoreFailed}, "优化 on, 还原 on", true, Then(kBackup, {"Cross\\"})},
    {"MoveFileA fails after Cross was deleted", kBoth, [](Fakes& f) { f.files.failMove = true; },
     nullptr, Click::Restore, false, {kRestoreFailed}, "优化 on, 还原 on", true, kBackup},
    {"MessageBoxA answers 0 to the failure notice: the program still ends", kBoth,
     [](Fakes& f) {
       f.files.failMove = true;
       // The failure notice is answered with 0 and the program must still end with exit code 0.
       f.boxes.answers = {0};
     },
     nullptr, Click::Restore, false, {kRestoreFailed}, "优化 on, 还原 on", true, kBackup},
};

class FaultMatrix : public ::testing::Test {
 protected:
  // The baseline goes in first and the row's atStart last, so a row can clear or override any part
  // of it.
  static void Prepare(Fakes& f, const FaultCase& c) {
    f.registry.keys[kUninstallKey]["InstallSource"] = {platform::kRegSz, kGame};
    f.files.AddFolder(kGame);
    f.files.AddFile(kInGame + kUninstaller);
    for (const std::string& entry : c.before) {
      // A trailing backslash marks a folder; any other entry is made as a file.
      if (entry.back() == '\\') f.files.AddFolder(kInGame + entry);
      else f.files.AddFile(kInGame + entry);
    }
    if (c.atStart) c.atStart(f);
  }

  // The click as a person makes it: on a button that is enabled at that moment.
  static std::function<void()> ClickAction(Fakes& f, const FaultCase& c) {
    const ui::Control button =
        c.click == Click::Optimize ? ui::Control::OptimizeButton : ui::Control::RestoreButton;
    // The click action for that button is taken before the program runs; it is made only when the
    // row has a click.
    const auto click = f.gui.Click(button);
    // f and c are captured by reference; both outlive the run, which finishes inside Run.
    return [&f, &c, button, click] {
      // beforeClick runs while the window is open, after start-up has set the buttons.
      if (c.beforeClick) c.beforeClick(f);
      EXPECT_TRUE(f.gui.IsEnabled(button)) << "the clicked button is disabled";
      click();
    };
  }

  static int Run(Fakes& f, const FaultCase& c) {
    // The single queued action is the only user input; Run returns once the program has gone
    // through it and ended.
    if (c.click != Click::None) f.gui.userActions = {ClickAction(f, c)};
    Program program(f.AsPlatform());
    return RunToEnd(program);
  }

  static std::string Buttons(const Fakes& f) {
    return facts::ButtonStates(f.gui.IsEnabled(ui::Control::OptimizeButton),
                               f.gui.IsEnabled(ui::Control::RestoreButton));
  }

  static Lines Listing(const Fakes& f) {
    Lines listing;
    for (const std::string& path : f.files.ListTree(kGame)) {
      // std::min keeps substr in range; the game folder's own entry equals kInGame, gives "", and
      // is skipped below.
      const std::string relative = path.substr(std::min(path.size(), kInGame.size()));
      if (path != kInGame && relative != kUninstaller) listing.push_back(relative);
    }
    // Sorted so the result compares equal to the table's lists, whatever order ListTree gives.
    std::sort(listing.begin(), listing.end());
    return listing;
  }
};

TEST_F(FaultMatrix, EachFailingCallEndsWithItsNoticeAndLosesNothingBeyondIt) {
  for (const FaultCase& c : kFaults) {
    // Every failure in this iteration is reported with the row's call text.
    SCOPED_TRACE(c.call);
    Fakes f;
    Prepare(f, c);

    const int exitCode = Run(f, c);

    EXPECT_EQ(f.shell.dialogsShown, c.pickerShown ? 1 : 0);
    EXPECT_EQ(f.boxes.Notices(), c.notices);
    EXPECT_EQ(Buttons(f), c.buttons);
    // A row ends only when the exit code is 0 and the main window was destroyed; anything else
    // counts as still waiting.
    EXPECT_EQ(exitCode == 0 && f.gui.destroyed, c.ends) << "exit code " << exitCode;
    EXPECT_EQ(Listing(f), c.after);
  }
}

}  // namespace
