// "优化" and "还原" end to end on the real Kestrova.exe, real folders and real processes: every
// folder state of both buttons, the overwrite question, the game clients, folders held open or
// holding what can't be removed, a folder link, and the typical run from start to close.
// Every file carries its own bytes, and each case compares the whole tree with them before and
// after, so a lost or altered file of the backup shows.
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/app_test.h"
#include "tests/e2e/disk.h"
#include "tests/e2e/notices.h"
#include "tests/e2e/player.h"
#include "tests/e2e/screen.h"
#include "tests/shared_facts.h"

namespace e2e {
namespace {

using facts::Lines;
using facts::Then;

// ---- The game folder, with each file's bytes ----

// Cross and Cross111 with all they hold, sorted: "Cross\\" for a folder, "Cross\\a.dll=bytes"
// for a file.
Lines Tree(const GameFolder& game) {
  Lines tree;
  for (const std::string& entry : ContentsOf(game.Path())) {
    if (entry.rfind("Cross", 0) == 0) tree.push_back(entry);
  }
  return tree;
}

// Puts Cross and Cross111 into the state `entries` gives, in Tree's notation.
void Arrange(const GameFolder& game, const Lines& entries) {
  game.Remove("Cross");
  game.Remove("Cross111");
  AddEntries(game, entries);
}

// ---- Every folder state of both buttons ----

struct Row {
  const char* name;
  int button;
  Lines before;          // Cross and Cross111 when the button is clicked (arranged by hand)
  const char* readOnly;  // a file of `before` made read-only, or null
  const char* heldOpen;  // a folder another process holds a handle to (no delete sharing), or null
  std::vector<Reply> notices;
  bool ends;                 // the program ends, exit code 0, after the last notice
  bool optimizeEnabled;      // the buttons afterwards, when the program goes on
  bool restoreEnabled;
  Lines after;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

const Lines kFullCross = {"Cross\\", "Cross\\a.dll=new a", "Cross\\sub\\",
                          "Cross\\sub\\b.dll=new b"};
const Lines kFullBackup = {"Cross111\\", "Cross111\\old.dll=old backup", "Cross111\\sub\\",
                           "Cross111\\sub\\deep.dll=deep backup"};
const Lines kMovedAside = {"Cross111\\", "Cross111\\a.dll=new a", "Cross111\\sub\\",
                           "Cross111\\sub\\b.dll=new b", "Cross\\"};
const Lines kBackupRestored = {"Cross\\", "Cross\\old.dll=old backup", "Cross\\sub\\",
                               "Cross\\sub\\deep.dll=deep backup"};

const Reply kAlreadyOptimized = {facts::kAlreadyOptimized, IDOK};
const Reply kOptimizeDone = {facts::kOptimizeDone, IDOK};
const Reply kOptimizeFailed = {facts::kOptimizeFailed, IDOK};
const Reply kAnswerYes = {facts::kOverwriteQuestion, IDYES};
const Reply kAnswerNo = {facts::kOverwriteQuestion, IDNO};
const Reply kNoBackup = {facts::kNoBackup, IDOK};
const Reply kRestoreDone = {facts::kRestoreDone, IDOK};
const Reply kRestoreFailed = {facts::kRestoreFailed, IDOK};

const Row kOptimizeRows[] = {
    {"CrossMissing", ids::kOptimizeButton, kFullBackup, nullptr, nullptr, {kAlreadyOptimized}, false, true,
     true, Then(kFullBackup, {"Cross\\"})},
    {"CrossMissingNoBackup", ids::kOptimizeButton, {}, nullptr, nullptr, {kAlreadyOptimized}, false, true,
     true, {"Cross\\"}},
    {"CrossEmpty", ids::kOptimizeButton, Then(kFullBackup, {"Cross\\"}), nullptr, nullptr,
     {kAlreadyOptimized}, false, true, true, Then(kFullBackup, {"Cross\\"})},
    {"NoBackup", ids::kOptimizeButton, kFullCross, nullptr, nullptr, {kOptimizeDone}, false, false, true,
     kMovedAside},
    {"EmptyBackupGoesWithoutAQuestion", ids::kOptimizeButton, Then({"Cross111\\"}, kFullCross), nullptr,
     nullptr, {kOptimizeDone}, false, false, true, kMovedAside},
    {"BackupAnsweredYes", ids::kOptimizeButton, Then(kFullBackup, kFullCross), nullptr, nullptr,
     {kAnswerYes, kOptimizeDone}, false, false, true, kMovedAside},
    {"BackupAnsweredNo", ids::kOptimizeButton, Then(kFullBackup, kFullCross), nullptr, nullptr, {kAnswerNo},
     false, true, true, Then(kFullBackup, kFullCross)},
    // Wine lets the question be closed (IDCANCEL): not a Yes either.
    {"BackupQuestionClosed", ids::kOptimizeButton, Then(kFullBackup, kFullCross), nullptr, nullptr,
     {{facts::kOverwriteQuestion, IDCANCEL}}, false, true, true, Then(kFullBackup, kFullCross)},
    {"BackupIsAFile", ids::kOptimizeButton, Then({"Cross111=a file"}, kFullCross), nullptr, nullptr,
     {kOptimizeFailed}, false, true, true, Then({"Cross111=a file"}, kFullCross)},
    // A file holds the name Cross: fails before the question, so no Yes can cost the backup.
    {"CrossIsAFileWithBackup", ids::kOptimizeButton, Then(kFullBackup, {"Cross=a file"}), nullptr, nullptr,
     {kOptimizeFailed}, false, true, true, Then(kFullBackup, {"Cross=a file"})},
    {"CrossHeldOpen", ids::kOptimizeButton, kFullCross, nullptr, "Cross", {kOptimizeFailed}, false, true, true,
     kFullCross},
    {"CrossHeldOpenAfterYes", ids::kOptimizeButton, Then(kFullBackup, kFullCross), nullptr, "Cross",
     {kAnswerYes, kOptimizeFailed}, false, true, true, kFullCross},
    // What the deletion of the old backup could remove stays removed; Cross is untouched.
    {"ReadOnlyFileInBackupAfterYes", ids::kOptimizeButton, Then(kFullBackup, kFullCross),
     "Cross111\\sub\\deep.dll", nullptr, {kAnswerYes, kOptimizeFailed}, false, true, true,
     Then({"Cross111\\", "Cross111\\sub\\", "Cross111\\sub\\deep.dll=deep backup"}, kFullCross)},
};

const Row kRestoreRows[] = {
    {"NoBackup", ids::kRestoreButton, kFullCross, nullptr, nullptr, {kNoBackup}, false, true, true,
     kFullCross},
    {"BackupIsAFile", ids::kRestoreButton, Then({"Cross111=a file"}, kFullCross), nullptr, nullptr,
     {kNoBackup}, false, true, true, Then({"Cross111=a file"}, kFullCross)},
    {"CrossFull", ids::kRestoreButton, Then(kFullBackup, kFullCross), nullptr, nullptr, {kRestoreDone}, false,
     true, false, kBackupRestored},
    {"CrossEmpty", ids::kRestoreButton, Then(kFullBackup, {"Cross\\"}), nullptr, nullptr, {kRestoreDone},
     false, true, false, kBackupRestored},
    {"EmptyBackup", ids::kRestoreButton, Then({"Cross111\\"}, kFullCross), nullptr, nullptr, {kRestoreDone},
     false, true, false, {"Cross\\"}},
    {"CrossDeletedByHand", ids::kRestoreButton, kFullBackup, nullptr, nullptr, {kRestoreFailed}, true, false,
     false, kFullBackup},
    {"ReadOnlyFileInCross", ids::kRestoreButton, Then(kFullBackup, kFullCross), "Cross\\sub\\b.dll", nullptr,
     {kRestoreFailed}, true, false, false,
     Then(kFullBackup, {"Cross\\", "Cross\\sub\\", "Cross\\sub\\b.dll=new b"})},
    // Cross is deleted, then the rename fails: the backup keeps every file under its own name.
    {"BackupHeldOpen", ids::kRestoreButton, Then(kFullBackup, kFullCross), nullptr, "Cross111",
     {kRestoreFailed}, true, false, false, kFullBackup},
};

class SwitchRow : public AppTest, public ::testing::WithParamInterface<Row> {};

// Proves each row: the notices with their texts and buttons, the buttons afterwards (or the end
// with exit code 0 once the failure notice is closed), and Cross and Cross111 byte for byte.
TEST_P(SwitchRow, NoticesButtonsAndFolders) {
  const Row& row = GetParam();
  for (const Reply& reply : row.notices) {
    if (reply.button == IDCANCEL && !UnderWine())
      GTEST_SKIP() << "Windows offers no way to close a Yes/No question without an answer (the "
                      "model's closed clicks try it there, and answer No)";
  }
  HWND main = StartApp();
  ASSERT_TRUE(main);
  Arrange(game_, row.before);
  if (row.readOnly)
    SetFileAttributesA((game_.Path() + "\\" + row.readOnly).c_str(), FILE_ATTRIBUTE_READONLY);
  std::optional<HeldOpen> held;
  if (row.heldOpen) {
    held.emplace(game_.Path() + "\\" + row.heldOpen, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(held->Held()) << row.heldOpen;
  }
  ASSERT_EQ(Tree(game_), row.before);

  ClickThrough(apps_.front(), main, row.button, row.notices, row.ends);

  if (!row.ends) {
    EXPECT_EQ(IsWindowEnabled(ControlOf(main, ids::kOptimizeButton)) != 0, row.optimizeEnabled);
    EXPECT_EQ(IsWindowEnabled(ControlOf(main, ids::kRestoreButton)) != 0, row.restoreEnabled);
  }
  held.reset();
  EXPECT_EQ(Tree(game_), row.after);
}

INSTANTIATE_TEST_SUITE_P(Optimize, SwitchRow, ::testing::ValuesIn(kOptimizeRows), RowName<Row>);
INSTANTIATE_TEST_SUITE_P(Restore, SwitchRow, ::testing::ValuesIn(kRestoreRows), RowName<Row>);

// ---- Game clients, links, clicks under a notice ----

using Switch = AppTest;

// The game's client programs, by their file names.
const char* const kGameClients[] = {"LeagueClient.exe", "LeagueClientUx.exe", "Client.exe",
                                    "League of Legends.exe"};

// Proves each of the four client programs, running, makes both buttons refuse and touch nothing.
TEST_F(Switch, EachClientBlocksBothButtons) {
  HWND main = StartApp();
  ASSERT_TRUE(main);
  const Lines before = Tree(game_);
  for (const char* client : kGameClients) {
    SCOPED_TRACE(client);
    NamedSleeper running(client);
    ASSERT_TRUE(running.process().Running());
    for (int button : {ids::kOptimizeButton, ids::kRestoreButton})
      ClickThrough(apps_.front(), main, button, {{facts::kCloseClientFirst, IDOK}}, false);
    EXPECT_EQ(Tree(game_), before);
    EXPECT_TRUE(IsWindowEnabled(ControlOf(main, ids::kOptimizeButton)));
    EXPECT_TRUE(IsWindowEnabled(ControlOf(main, ids::kRestoreButton)));
  }
}

// Proves a folder link inside Cross is never emptied through during restore: the folder it
// points to, outside the game folder, keeps every file. Windows removes the link alone, so the
// restore succeeds. Wine can't remove such a link (its RemoveDirectoryA fails on a link to a
// folder that holds files), so there restore fails and ends, the backup untouched.
TEST_F(Switch, RestoreLeavesTheTargetOfAFolderLinkInCrossIntact) {
  HWND main = StartApp();
  ASSERT_TRUE(main);
  Arrange(game_, Then(kFullBackup, kFullCross));
  const std::string outside = game_.Path() + "\\..\\outside";
  game_.AddFile("..\\outside\\keep.txt", "keep");
  game_.AddFile("..\\outside\\deeper\\keep2.txt", "keep too");
  if (const CantDo cant = game_.Make({{Shape::Junction, "Cross/link", "../outside"}}); !cant.empty())
    GTEST_SKIP() << cant;

  if (UnderWine()) {
    ClickThrough(apps_.front(), main, ids::kRestoreButton, {kRestoreFailed}, true);
    const Lines tree = Tree(game_);
    EXPECT_EQ(Lines(tree.begin(), tree.begin() + kFullBackup.size()), kFullBackup);
  } else {
    ClickThrough(apps_.front(), main, ids::kRestoreButton, {kRestoreDone}, false);
    EXPECT_EQ(Tree(game_), kBackupRestored);
  }
  EXPECT_EQ(ReadWholeFile(outside + "\\keep.txt"), "keep");
  EXPECT_EQ(ReadWholeFile(outside + "\\deeper\\keep2.txt"), "keep too");
}

// Moves the notice off the main window, so that a click aimed at a button reaches the window and
// not the notice's own buttons. The notice places itself while it starts: a message it answers
// shows that it has started, and only then is it moved. True once it is clear of the window.
bool MoveAside(HWND box, HWND main) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(box, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  const RECT mainRect = ScreenRect(main);
  SetWindowPos(box, nullptr, mainRect.right + 10, 0, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return WaitUntil([&] {
    RECT overlap{}, boxRect = ScreenRect(box);
    return !IntersectRect(&overlap, &boxRect, &mainRect);
  });
}

// Proves real clicks on either button do nothing while the question is open: the main window is
// disabled, no second notice opens, no folder changes; and that the same click works once the
// notice is gone.
TEST_F(Switch, ClicksWhileANoticeIsOpenDoNothing) {
  Arrange(game_, Then(kFullBackup, kFullCross));
  HWND main = StartApp();
  ASSERT_TRUE(main);
  const Process& app = apps_.front();
  const DWORD pid = app.Id();
  const Lines before = Tree(game_);
  ASSERT_TRUE(BringToFront(main));
  ClickCentre(ControlOf(main, ids::kOptimizeButton));
  HWND question = WaitForNotice(pid);
  ASSERT_TRUE(question) << "a real click on 优化 opened no notice";
  ASSERT_TRUE(MoveAside(question, main)) << Describe(question);
  EXPECT_FALSE(IsWindowEnabled(main));

  const std::vector<HWND> windows = VisibleWindowsOf(pid);
  for (int button : {ids::kOptimizeButton, ids::kRestoreButton}) ClickCentre(ControlOf(main, button));
  EXPECT_TRUE(StaysTrue([&] { return VisibleWindowsOf(pid) == windows; }, Millis{500}));
  EXPECT_EQ(Tree(game_), before);

  AnswerEach(app, main, {kAnswerNo});
  EXPECT_TRUE(EndedWithoutFurtherNotice(app, main));
  EXPECT_TRUE(IsWindowEnabled(main));
  ASSERT_TRUE(BringToFront(main));
  ClickCentre(ControlOf(main, ids::kOptimizeButton));
  AnswerEach(app, main, {kAnswerNo});
  EXPECT_EQ(Tree(game_), before);
}

// ---- The typical run ----

// Saves a screenshot as `name` into the folder that KESTROVA_SCREENSHOTS names (a Windows path),
// when it is set: run-tests.cmd sets it to its results, and tools/screenshots.sh runs this under
// Wine's virtual desktop, so caption bars are drawn. The topmost window of process `pid` is made
// the active one and all of them are repainted first, the main window below a notice included.
void Screenshot(DWORD pid, const std::string& name) {
  char folder[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("KESTROVA_SCREENSHOTS", folder, sizeof folder)) return;
  const std::vector<HWND> windows = VisibleWindowsOf(pid);  // topmost first
  ASSERT_FALSE(windows.empty());
  BringToFront(windows.front());
  for (auto window = windows.rbegin(); window != windows.rend(); ++window)
    RedrawWindow(*window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const CantDo cant = TheHost().Screenshot(pid, folder, name);
  EXPECT_TRUE(cant.empty()) << "no screenshot " << name << ": " << cant;
}

// Clicks the button with the real mouse and waits for the notice it opens.
HWND ClickForNotice(HWND main, DWORD pid, int button) {
  if (!BringToFront(main)) return nullptr;
  ClickCentre(ControlOf(main, button));
  return WaitForNotice(pid);
}

// One click of the typical run: the notice it brings, then the folders and 优化's state.
struct RunStep {
  int button;
  Reply done;
  const char* noticeShot;
  Lines after;
  bool optimizeEnabled;  // 还原 the other way round
  const char* windowShot;
};

const RunStep kTypicalRun[] = {
    {ids::kOptimizeButton, kOptimizeDone, "2-optimize-done", kMovedAside, false, "3-main-window-optimized"},
    {ids::kRestoreButton, kRestoreDone, "4-restore-done", kFullCross, true, "5-main-window-restored"},
};

// Proves the typical run: the game found with Cross full and no Cross111, so only 优化 is
// enabled; 优化 moves Cross aside and swaps the buttons; 还原 brings it back and swaps them
// again; closing the window ends the program with exit code 0. Real mouse clicks throughout. Part
// of the release's smoke run.
using SmokeSwitch = AppTest;
TEST_F(SmokeSwitch, TypicalRun) {
  Arrange(game_, kFullCross);
  HWND main = StartApp();
  ASSERT_TRUE(main);
  const Process& app = apps_.front();
  const DWORD pid = app.Id();
  HWND optimize = ControlOf(main, ids::kOptimizeButton), restore = ControlOf(main, ids::kRestoreButton);
  EXPECT_EQ(TextOf(ControlOf(main, ids::kPathLabel)), facts::PathLabel(game_.Path()));
  EXPECT_TRUE(IsWindowEnabled(optimize));
  EXPECT_FALSE(IsWindowEnabled(restore));
  Screenshot(pid, "1-main-window");

  for (const RunStep& step : kTypicalRun) {
    SCOPED_TRACE(step.done.notice.text);
    HWND done = ClickForNotice(main, pid, step.button);
    ASSERT_TRUE(done) << "a real click opened no notice";
    Screenshot(pid, step.noticeShot);
    AnswerEach(app, main, {step.done});
    EXPECT_TRUE(EndedWithoutFurtherNotice(app, main));
    EXPECT_EQ(Tree(game_), step.after);
    EXPECT_EQ(IsWindowEnabled(optimize) != 0, step.optimizeEnabled);
    EXPECT_EQ(IsWindowEnabled(restore) != 0, !step.optimizeEnabled);
    Screenshot(pid, step.windowShot);
  }

  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.WaitForExit(), 0u);
}

}  // namespace
}  // namespace e2e
