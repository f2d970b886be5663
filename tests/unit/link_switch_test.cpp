// "优化" and "还原" when Cross or Cross111 is itself a link (a junction or a symbolic link to a
// folder elsewhere): only the link is ever removed, the folder it points to keeps what it holds,
// and a link to an empty folder counts as a backup the player is asked about. Wine can't remove a
// link without touching its target, so this is proved over the fake, which removes a link as
// Windows does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/global_texts.h"
#include "switch/cross_switch.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/fake_message_boxes.h"
#include "tests/fakes/fake_process_table.h"
#include "tests/fakes/fake_window.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kGame = "D:\\英雄联盟";
const std::string kCross = kGame + "\\Cross";
const std::string kBackup = kGame + "\\Cross111";
const std::string kElsewhere = "E:\\saves";

constexpr int kIdYes = 6, kIdNo = 7;

// The game folder with a full Cross, and `link` (Cross or Cross111) pointing at E:\saves.
struct LinkedScene {
  LinkedScene(const std::string& link, bool elsewhereHoldsFiles) {
    GamePath = kGame;
    files.AddFolder(kElsewhere);
    if (elsewhereHoldsFiles) files.AddFile(kElsewhere + "\\keep.dat");
    if (link != kCross) files.AddFile(kCross + "\\a.dll");
    if (link != kBackup) files.AddFile(kBackup + "\\old.dll");
    files.AddFolderLink(link, kElsewhere);
    elsewhereBefore = files.ListTree(kElsewhere);
  }
  ~LinkedScene() { ReleaseGlobalTexts(); }

  FakeFileSystem files;
  FolderOps folders{files};
  FakeProcessTable processes;
  ClientCheck clients{processes};
  FakeMessageBoxes boxes;
  ui::Notices notices{boxes};
  FakeWindow window;
  CrossSwitch cross{clients, folders, notices, window};
  Lines elsewhereBefore;
};

TEST(LinkedBackup, IsAskedAboutAndOnlyTheLinkGoesAfterYes) {
  const struct {
    const char* what;
    bool elsewhereHoldsFiles;
    int answer;
    Lines texts;
    bool linkStays;
  } kCases[] = {
      {"a link to an empty folder, Yes", false, kIdYes,
       {"检测到有备份文件存在，是否覆盖？", "优化成功！"}, false},
      {"a link to an empty folder, No", false, kIdNo, {"检测到有备份文件存在，是否覆盖？"}, true},
      {"a link to a folder with files, Yes", true, kIdYes,
       {"检测到有备份文件存在，是否覆盖？", "优化成功！"}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    LinkedScene scene(kBackup, c.elsewhereHoldsFiles);
    scene.boxes.answers = {c.answer};

    scene.cross.HandleOptimizeClick();

    EXPECT_EQ(scene.boxes.Texts(), c.texts);
    EXPECT_EQ(scene.files.ListTree(kElsewhere), scene.elsewhereBefore);
    EXPECT_EQ(scene.files.IsLink(kBackup), c.linkStays);
    EXPECT_EQ(scene.files.Exists(kBackup + "\\a.dll"), !c.linkStays);
  }
}

TEST(LinkedComponent, RestoreRemovesTheLinkAloneAndBringsTheBackupBack) {
  for (const bool elsewhereHoldsFiles : {true, false}) {
    LinkedScene scene(kCross, elsewhereHoldsFiles);

    scene.cross.HandleRestoreClick();

    EXPECT_EQ(scene.boxes.Texts(), Lines{"还原成功！"}) << elsewhereHoldsFiles;
    EXPECT_EQ(scene.files.ListTree(kElsewhere), scene.elsewhereBefore) << elsewhereHoldsFiles;
    EXPECT_EQ(scene.files.ListTree(kCross), Lines({kCross + "\\", kCross + "\\old.dll"}));
    EXPECT_EQ(scene.files.CallsOf("FindFiles"), Lines()) << elsewhereHoldsFiles;
  }
}

}  // namespace
