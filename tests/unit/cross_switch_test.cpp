// "优化" and "还原" over the fakes: every folder state of both buttons row by row, the answers to the
// overwrite question, the client check before any folder call, the failures and their endings,
// links, and two names for one folder.

#include "switch/cross_switch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/fake_message_boxes.h"
#include "tests/fakes/fake_process_table.h"
#include "tests/fakes/fake_window.h"
#include "tests/shared_facts.h"

namespace {

using facts::Lines;
using facts::Then;

const std::string kGame = "D:\\英雄联盟";
const std::string kInGame = kGame + "\\";

using platform::kIdCancel, platform::kIdNo, platform::kIdOk, platform::kIdYes;
constexpr int kBoxFailed = 0;  // MessageBoxA could not show the box

// A notice among the window's calls: "notice <style> <text>".
std::string Shown(const facts::Notice& notice) {
  std::ostringstream line;
  line << "notice " << notice;
  return line.str();
}

// Everything a click works on, fresh for each case. `window.calls` also gets the notices as they
// open, so the order of button changes, notices and the destruction request shows.
struct Scene {
  explicit Scene(const Lines& entries, const char* readOnly = nullptr) {
    files.AddFolder(kGame);
    for (const std::string& entry : entries) {
      if (entry.back() == '\\') files.AddFolder(kInGame + entry);
      else files.AddFile(kInGame + entry);
    }
    if (readOnly) files.AddFile(kInGame + readOnly, FakeFileSystem::kReadOnly);
    boxes.whileShown = [this] {
      EXPECT_EQ(boxes.shown.back().caption, facts::kNoticeCaption);
      EXPECT_EQ(boxes.shown.back().owner, nullptr);
      window.calls.push_back(Shown(boxes.Notices().back()));
    };
  }

  // Everything below the game folder, relative and sorted; folders end in "\".
  Lines Listing() const {
    Lines listing;
    for (const std::string& path : files.ListTree(kGame)) {
      if (path != kInGame) listing.push_back(path.substr(kInGame.size()));
    }
    std::sort(listing.begin(), listing.end());
    return listing;
  }
  // The calls that make, move or remove Cross and Cross111 themselves, in order, with paths
  // relative to the game folder. Queries are left out (what they answer shows in the outcome),
  // and so is the work inside a folder being deleted.
  Lines FolderChanges() const {
    Lines kept;
    for (std::string call : files.calls) {
      if (IsQuery(call)) continue;
      for (auto at = call.find(kInGame); at != std::string::npos; at = call.find(kInGame))
        call.erase(at, kInGame.size());
      if (!GoesInside(call, "Cross\\") && !GoesInside(call, "Cross111\\")) kept.push_back(call);
    }
    return kept;
  }
  static bool IsQuery(const std::string& call) {
    for (const char* query : {"PathFileExists ", "PathIsDirectory", "FindFiles ", "GetPathAttributes ",
                              "OpenFor", "ReadEntryInfo ", "FinalPathOf ", "CloseEntry "})
      if (call.rfind(query, 0) == 0) return true;
    return false;
  }
  static bool GoesInside(const std::string& call, const std::string& folder) {
    const std::string::size_type at = call.find(folder);
    return at != std::string::npos && at + folder.size() < call.size();
  }

  FakeFileSystem files;
  FolderOps folders{files};
  FakeProcessTable processes;
  ClientCheck clients{processes};
  FakeMessageBoxes boxes;
  ui::Notices notices{boxes};
  FakeWindow window;
  std::string gamePath = kGame;  // as the program holds it
  CrossSwitch cross{clients, folders, notices, window, gamePath};
};

// One click on a folder state: what it shows and does, in order, and what it leaves.
struct ClickCase {
  const char* name;
  Lines before;
  const char* readOnly;  // a read-only file among the entries, or null
  int answer;            // the MessageBoxA result for the question, when it is asked
  bool renameFails;
  Lines events;   // the window's calls and the notices
  Lines changes;  // FolderChanges()
  Lines after;
};

void CheckClick(const ClickCase& c, void (CrossSwitch::*click)()) {
  SCOPED_TRACE(c.name);
  Scene scene(c.before, c.readOnly);
  scene.boxes.answers = {c.answer};
  scene.files.failMove = c.renameFails;

  (scene.cross.*click)();

  EXPECT_EQ(scene.window.calls, c.events);
  EXPECT_EQ(scene.FolderChanges(), c.changes);
  EXPECT_EQ(scene.Listing(), c.after);
}

// ---- 优化 ----

const Lines kFullCross = {"Cross\\", "Cross\\a.dll", "Cross\\sub\\", "Cross\\sub\\b.dll"};
const Lines kFullBackup = {"Cross111\\", "Cross111\\old.dll"};
const Lines kBoth = Then(kFullBackup, kFullCross);
const Lines kMovedAside = {"Cross111\\", "Cross111\\a.dll", "Cross111\\sub\\",
                           "Cross111\\sub\\b.dll", "Cross\\"};

const std::string kAsked = Shown(facts::kOverwriteQuestion);
const std::string kOptimizeFailed = Shown(facts::kOptimizeFailed);
const Lines kOptimized = {"SetControlDisabled RestoreButton false",
                          "SetControlDisabled OptimizeButton true", Shown(facts::kOptimizeDone)};
const Lines kAlreadyOptimized = {Shown(facts::kAlreadyOptimized)};

const Lines kMakeCross = {"MakeSureDirectoryPathExists Cross\\"};
const Lines kNoChange = {};
const Lines kMoveAside = {"MoveFileTo Cross -> Cross111", "MakeSureDirectoryPathExists Cross\\"};
const Lines kRemoveBackupAndMove = {"DeleteEntry Cross111", "MoveFileTo Cross -> Cross111"};

const ClickCase kOptimizeCases[] = {
    {"Cross missing: an empty Cross is made, Cross111 stays", kFullBackup, nullptr, 0,
     false, kAlreadyOptimized, kMakeCross, Then(kFullBackup, {"Cross\\"})},
    {"Cross missing, no Cross111", {}, nullptr, 0, false, kAlreadyOptimized, kMakeCross,
     {"Cross\\"}},
    {"Cross empty: nothing changes", Then(kFullBackup, {"Cross\\"}), nullptr, 0, false,
     kAlreadyOptimized, kNoChange, Then(kFullBackup, {"Cross\\"})},
    {"Cross full, no Cross111: moved aside", kFullCross, nullptr, 0, false, kOptimized,
     kMoveAside, kMovedAside},
    {"Cross full, Cross111 empty: the empty backup goes without a question",
     Then({"Cross111\\"}, kFullCross), nullptr, 0, false, kOptimized,
     Then({"RemoveOneDirectory Cross111"}, kMoveAside), kMovedAside},
    {"Cross111 full, answer Yes (5): the old backup is replaced", kBoth, nullptr, kIdYes, false,
     Then({kAsked}, kOptimized), Then({"DeleteEntry Cross111"}, kMoveAside), kMovedAside},
    {"Cross111 full, answer No (6): nothing changes", kBoth, nullptr, kIdNo, false, {kAsked},
     kNoChange, kBoth},
    {"Cross111 full, the box failed (0): nothing changes", kBoth, nullptr, kBoxFailed, false,
     {kAsked}, kNoChange, kBoth},
    {"Cross111 full, the box was closed (1): nothing changes", kBoth, nullptr, kIdCancel, false,
     {kAsked}, kNoChange, kBoth},
    {"rename fails after Yes: the old backup stays deleted, Cross untouched", kBoth, nullptr,
     kIdYes, true, {kAsked, kOptimizeFailed}, kRemoveBackupAndMove, kFullCross},
    {"old backup only partly deleted: what it removed stays removed, Cross untouched", kBoth,
     "Cross111\\kept.dll", kIdYes, false, {kAsked, kOptimizeFailed}, kRemoveBackupAndMove,
     Then({"Cross111\\", "Cross111\\kept.dll"}, kFullCross)},
    {"a file named Cross, Cross111 full: fails before the question, the backup stays",
     Then(kFullBackup, {"Cross"}), nullptr, kIdYes, false, {kOptimizeFailed}, kMakeCross,
     Then({"Cross"}, kFullBackup)},
    {"a file named Cross111: the rename fails, nothing changes", Then({"Cross111"}, kFullCross),
     nullptr, 0, false, {kOptimizeFailed}, {"MoveFileTo Cross -> Cross111"},
     Then({"Cross111"}, kFullCross)},
};

TEST(HandleOptimizeClick, EachFolderStateAndAnswer) {
  for (const ClickCase& c : kOptimizeCases) CheckClick(c, &CrossSwitch::HandleOptimizeClick);
}

// ---- 还原 ----
// No question comes: every notice is answered OK.

const Lines kRestored = {"SetControlDisabled RestoreButton true",
                         "SetControlDisabled OptimizeButton false", Shown(facts::kRestoreDone)};
const Lines kRestoreFailed = {Shown(facts::kRestoreFailed), "DestroyMainWindow"};
const Lines kNoBackup = {Shown(facts::kNoBackup)};
const Lines kDeleteCross = {"DeleteEntry Cross"};
const Lines kDeleteAndRename = Then(kDeleteCross, {"MoveFileTo Cross111 -> Cross"});
const Lines kBackupBack = {"Cross\\", "Cross\\old.dll"};

const ClickCase kRestoreCases[] = {
    {"no Cross111: nothing changes", kFullCross, nullptr, kIdOk, false, kNoBackup, kNoChange,
     kFullCross},
    {"a file named Cross111 counts as none", Then({"Cross111"}, kFullCross), nullptr, kIdOk,
     false, kNoBackup, kNoChange, Then({"Cross111"}, kFullCross)},
    {"Cross full: replaced by the backup", kBoth, nullptr, kIdOk, false, kRestored,
     kDeleteAndRename, kBackupBack},
    {"Cross empty", Then(kFullBackup, {"Cross\\"}), nullptr, kIdOk, false, kRestored,
     kDeleteAndRename, kBackupBack},
    {"Cross111 empty: restored like a full one", Then({"Cross111\\"}, kFullCross), nullptr,
     kIdOk, false, kRestored, kDeleteAndRename, {"Cross\\"}},
    {"Cross missing: the deletion fails, Cross111 untouched", kFullBackup, nullptr, kIdOk, false,
     kRestoreFailed, kNoChange, kFullBackup},
    {"a read-only file in Cross: the rest of Cross goes, Cross111 untouched", kBoth,
     "Cross\\sub\\ro.dll", kIdOk, false, kRestoreFailed, kDeleteCross,
     Then(kFullBackup, {"Cross\\", "Cross\\sub\\", "Cross\\sub\\ro.dll"})},
    {"the rename fails after Cross was deleted: Cross111 untouched", kBoth, nullptr, kIdOk, true,
     kRestoreFailed, kDeleteAndRename, kFullBackup},
};

TEST(HandleRestoreClick, EachFolderStateAndFailure) {
  for (const ClickCase& c : kRestoreCases) CheckClick(c, &CrossSwitch::HandleRestoreClick);
}

// A folder link inside Cross is removed as a link: the folder it points to keeps its files. (Wine
// can't remove such a link without touching its target, so this is proved here.)
TEST(HandleRestoreClick, RemovesAFolderLinkInCrossWithoutEmptyingItsTarget) {
  Scene scene(kBoth);
  scene.files.AddFile("E:\\saves\\keep.dat");
  scene.files.AddFolderLink(kInGame + "Cross\\link", "E:\\saves");

  scene.cross.HandleRestoreClick();

  EXPECT_EQ(scene.window.calls, kRestored);
  EXPECT_EQ(scene.Listing(), kBackupBack);
  EXPECT_EQ(scene.files.ListTree("E:\\saves"), (Lines{"E:\\saves\\", "E:\\saves\\keep.dat"}));
  EXPECT_TRUE(scene.files.CallsOf("FindFiles " + kInGame + "Cross\\link").empty());
}

// ---- Cross or Cross111 itself a link ----
// A junction or a symbolic link to a folder elsewhere: only the link is ever removed, the folder it
// points to keeps what it holds, and a link to an empty folder counts as a backup the player is
// asked about. Wine can't remove a link without touching its target, so this is proved here.

const std::string kElsewhere = "E:\\saves";

// The game folder with `link` ("Cross" or "Cross111") pointing at E:\saves and the other full.
struct LinkedScene : Scene {
  LinkedScene(const std::string& link, bool elsewhereHoldsFiles)
      : Scene({link == "Cross" ? "Cross111\\old.dll" : "Cross\\a.dll"}) {
    files.AddFolder(kElsewhere);
    if (elsewhereHoldsFiles) files.AddFile(kElsewhere + "\\keep.dat");
    files.AddFolderLink(kInGame + link, kElsewhere);
    elsewhereBefore = files.ListTree(kElsewhere);
  }
  Lines elsewhereBefore;
};

TEST(LinkedBackup, IsAskedAboutAndOnlyTheLinkGoesAfterYes) {
  const struct {
    const char* what;
    bool elsewhereHoldsFiles;
    int answer;
    facts::Notices notices;
    bool linkStays;
  } kCases[] = {
      {"a link to an empty folder, Yes", false, kIdYes,
       {facts::kOverwriteQuestion, facts::kOptimizeDone}, false},
      {"a link to an empty folder, No", false, kIdNo, {facts::kOverwriteQuestion}, true},
      {"a link to a folder with files, Yes", true, kIdYes,
       {facts::kOverwriteQuestion, facts::kOptimizeDone}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    LinkedScene scene("Cross111", c.elsewhereHoldsFiles);
    scene.boxes.answers = {c.answer};

    scene.cross.HandleOptimizeClick();

    EXPECT_EQ(scene.boxes.Notices(), c.notices);
    EXPECT_EQ(scene.files.ListTree(kElsewhere), scene.elsewhereBefore);
    EXPECT_EQ(scene.files.IsLink(kInGame + "Cross111"), c.linkStays);
    EXPECT_EQ(scene.files.Exists(kInGame + "Cross111\\a.dll"), !c.linkStays);
  }
}

TEST(LinkedComponent, RestoreRemovesTheLinkAloneAndBringsTheBackupBack) {
  for (const bool elsewhereHoldsFiles : {true, false}) {
    LinkedScene scene("Cross", elsewhereHoldsFiles);

    scene.cross.HandleRestoreClick();

    EXPECT_EQ(scene.boxes.Notices(), facts::Notices{facts::kRestoreDone}) << elsewhereHoldsFiles;
    EXPECT_EQ(scene.files.ListTree(kElsewhere), scene.elsewhereBefore) << elsewhereHoldsFiles;
    EXPECT_EQ(scene.Listing(), kBackupBack) << elsewhereHoldsFiles;
    EXPECT_EQ(scene.files.CallsOf("FindFiles"), Lines()) << elsewhereHoldsFiles;
  }
}

// ---- Two names for one folder ----
// Cross and Cross111 one folder, or one inside the other, through a link. The folder the click
// keeps (what Cross leads to for 优化, what Cross111 leads to for 还原) is never deleted, nor
// anything in it: the click fails, and nothing is deleted, listed or renamed.

TEST(TwoNamesForOneFolder, TheKeptFolderStaysAndTheClickFails) {
  const struct {
    const char* what;
    Lines before;
    const char* link;
    const char* target;
    bool optimize;
    Lines events;
  } kCases[] = {
      {"Cross a link to Cross111, 优化 Yes", kFullBackup, "Cross", "Cross111", true,
       {kAsked, kOptimizeFailed}},
      {"Cross a link to a folder in Cross111, 优化 Yes",
       Then(kFullBackup, {"Cross111\\in\\", "Cross111\\in\\x.dll"}), "Cross", "Cross111\\in", true,
       {kAsked, kOptimizeFailed}},
      {"Cross111 a link to Cross, 还原", kFullCross, "Cross111", "Cross", false, kRestoreFailed},
      {"Cross111 a link to a folder in Cross, 还原", kFullCross, "Cross111", "Cross\\sub", false,
       kRestoreFailed},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Scene scene(c.before);
    scene.files.AddFolderLink(kInGame + c.link, kInGame + c.target);
    scene.boxes.answers = {kIdYes};
    const Lines before = scene.Listing();

    if (c.optimize) scene.cross.HandleOptimizeClick();
    else scene.cross.HandleRestoreClick();

    EXPECT_EQ(scene.window.calls, c.events);
    EXPECT_EQ(scene.Listing(), before);
    for (const char* change : {"FindFiles", "DeleteEntry", "DeleteOneFile", "RemoveOneDirectory",
                               "MoveFileTo"})
      EXPECT_EQ(scene.files.CallsOf(change), Lines()) << change;
  }
}

// ---- Both buttons ----

// A running client stops either button before any folder is looked at.
TEST(CrossSwitch, EachClientNameBlocksBothButtonsBeforeAnyFolderCall) {
  const char* const kClients[] = {"LeagueClient.exe", "leagueclientux.exe", "CLIENT.EXE",
                                  "League of Legends.exe"};
  for (const char* client : kClients) {
    for (const bool optimize : {true, false}) {
      SCOPED_TRACE(std::string(client) + (optimize ? " 优化" : " 还原"));
      Scene scene(kBoth);
      scene.processes.exeFiles = {"explorer.exe", client};

      if (optimize) scene.cross.HandleOptimizeClick();
      else scene.cross.HandleRestoreClick();

      EXPECT_EQ(scene.window.calls, Lines{Shown(facts::kCloseClientFirst)});
      EXPECT_TRUE(scene.files.calls.empty());
      EXPECT_EQ(scene.Listing(), kBoth);
    }
  }
}

// Every folder call builds its path from the game path as the program holds it at that moment.
TEST(CrossSwitch, BuildsEachPathAfreshFromTheGamePath) {
  Scene scene(kBoth);
  scene.files.AddFile("E:\\other\\Cross\\a.dll");
  scene.files.AddFile("E:\\other\\Cross111\\old.dll");
  scene.boxes.answers = {kIdYes};
  const auto record = scene.boxes.whileShown;
  scene.boxes.whileShown = [&] {
    record();
    scene.gamePath = "E:\\other";
  };

  scene.cross.HandleOptimizeClick();

  EXPECT_EQ(scene.Listing(), kBoth);
  EXPECT_EQ(scene.files.ListTree("E:\\other\\Cross111"),
            (Lines{"E:\\other\\Cross111\\", "E:\\other\\Cross111\\a.dll"}));
}

}  // namespace
