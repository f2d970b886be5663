// Finding the install folder at start and the buttons' first state: the registry path, the
// picker path and its rejection, and every state of Cross and Cross111.

#include "gamefolder/discovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/fake_message_boxes.h"
#include "tests/fakes/fake_registry.h"
#include "tests/fakes/fake_shell.h"
#include "tests/fakes/fake_window.h"
#include "tests/shared_facts.h"

namespace {

using facts::kUninstallKey;
using facts::PathLabel;
// A path with non-ASCII characters and no trailing backslash; the registry value, the picked path
// and the fake files below it are all built from it, and answers are compared to it byte for byte.
const std::string kGame = "D:\\Games\\英雄联盟";

// Everything the discovery works on, fresh for each case.
struct Scene {
  // The value is stored as REG_SZ data with its terminating NUL counted in, as string data usually
  // comes back from the registry, so the discovery must answer the text without that NUL for the
  // equality checks to hold.
  void SetInstallSource(const std::string& value) {
    registry.keys[kUninstallKey]["InstallSource"] = {platform::kRegSz, value + '\0'};
  }
  // Any non-null item list stands for a made choice, and chosenPath is what that item resolves to;
  // a scene that never calls this leaves the picker as cancelled.
  void PickFolder(const std::string& path) {
    shell.chosenList = &pickedItem;
    shell.chosenPath = path;
  }
  // A fresh discovery over this scene's fakes, so each case sees only its own registry, files,
  // notices and window calls.
  void Run() { gamePath = GameFolderDiscovery(registry, shell, folders, notices, window).Run(); }

  FakeRegistry registry;
  FakeShell shell;
  FakeFileSystem files;
  // The discovery's folder checks and creations go through here to the fake, which records each
  // one for the CallsOf assertions.
  FolderOps folders{files};
  FakeMessageBoxes boxes;
  ui::Notices notices{boxes};
  FakeWindow window;
  // Only its address matters: it gives the fake picker something non-null to hand back.
  int pickedItem = 0;
  std::string gamePath;  // what the discovery answered
};

using DiscoveryTest = testing::Test;

// Both folders hold a file, so both buttons keep their first state and the label caption is the
// only window call.
TEST_F(DiscoveryTest, TakesTheRegistryFolderWithoutPickerOrUninstaller) {
  Scene scene;
  scene.SetInstallSource(kGame);
  scene.files.AddFile(kGame + "\\Cross\\a.dll");
  scene.files.AddFile(kGame + "\\Cross111\\a.dll");

  scene.Run();

  EXPECT_EQ(scene.gamePath, kGame);
  EXPECT_EQ(scene.shell.dialogsShown, 0);
  // The uninstaller check belongs only to the picker path; a registry folder is taken without it.
  EXPECT_TRUE(scene.files.CallsOf("PathFileExists").empty());
  EXPECT_TRUE(scene.boxes.shown.empty());
  EXPECT_EQ(scene.window.captions[ui::Control::PathLabel], PathLabel(kGame));
  EXPECT_EQ(scene.window.calls, std::vector<std::string>{"SetControlCaption PathLabel"});
}

TEST_F(DiscoveryTest, UsesTheRegistryValueExactlyAsStored) {
  const char* const kValues[] = {
      "   ",                    // spaces are a value, not an absent one
      "D:\\Games\\英雄联盟\\",  // the trailing backslash stays: paths get two in a row
      "D:\\A&B\\英雄联盟",
  };
  // Each C string is copied into a std::string so the appends and the stream output below work on
  // it.
  for (const std::string value : kValues) {
    Scene scene;
    scene.SetInstallSource(value);

    scene.Run();

    EXPECT_EQ(scene.shell.dialogsShown, 0) << value;
    EXPECT_EQ(scene.gamePath, value);
    EXPECT_EQ(scene.window.captions[ui::Control::PathLabel], PathLabel(value)) << value;
    // Cross111 is checked before Cross, and each name is appended to the raw value:
    // "D:\Games\英雄联盟\" becomes "D:\Games\英雄联盟\\Cross111", with two backslashes in a row.
    EXPECT_EQ(scene.files.CallsOf("PathIsDirectory "),
              (std::vector<std::string>{"PathIsDirectory " + value + "\\Cross111",
                                        "PathIsDirectory " + value + "\\Cross"}))
        << value;
  }
}

// No file exists under the game folder: Cross is made silently, and since it is new and empty,
// both buttons end disabled along with the missing Cross111.
TEST_F(DiscoveryTest, ARegistryFolderThatIsGoneIsMadeAgainWithoutAWord) {
  Scene scene;
  scene.SetInstallSource(kGame);

  scene.Run();

  EXPECT_TRUE(scene.boxes.shown.empty());
  EXPECT_TRUE(scene.files.IsFolder(kGame + "\\Cross"));
  EXPECT_TRUE(scene.window.IsDisabled(ui::Control::OptimizeButton));
  EXPECT_TRUE(scene.window.IsDisabled(ui::Control::RestoreButton));
}

// The registry holds no uninstall key, so the picker is the only source of the path.
TEST_F(DiscoveryTest, OpensThePickerOwnedByTheMainWindowWhenTheRegistryGivesNothing) {
  Scene scene;

  scene.Run();

  ASSERT_EQ(scene.shell.dialogsShown, 1);
  EXPECT_EQ(scene.shell.shownTitle, facts::kPickerTitle);
  EXPECT_EQ(scene.shell.shownInfo.owner, scene.window.handle);
  ASSERT_EQ(scene.shell.sent.size(), 1u);
  // The single message sent to the picker carries no path text.
  EXPECT_FALSE(scene.shell.sent[0].text.has_value());  // no initial folder
}

TEST_F(DiscoveryTest, RejectsACancelledPickOrAFolderWithoutTheUninstaller) {
  // A cancelled pick leaves the path empty, so the uninstaller is looked for as the bare name
  // after a backslash.
  const struct { const char* what; const char* picked; const char* looksFor; } kCases[] = {
      {"cancelled", nullptr, "\\英雄联盟卸载.exe"},
      {"no uninstaller", "D:\\Other", "D:\\Other\\英雄联盟卸载.exe"},
  };
  for (const auto& c : kCases) {
    Scene scene;
    // D:\Other exists but lacks the uninstaller, so the rejection comes from the missing file, not
    // a missing folder.
    scene.files.AddFile("D:\\Other\\readme.txt");
    if (c.picked) scene.PickFolder(c.picked);
    // The 99 stays if the notice is never shown, so the check below fails in that case too.
    size_t windowCallsWhileNoticeOpen = 99;
    scene.boxes.whileShown = [&] { windowCallsWhileNoticeOpen = scene.window.calls.size(); };
    // The AddFile above was recorded as a call; clearing it leaves only the discovery's own file
    // calls.
    scene.files.calls.clear();

    scene.Run();

    ASSERT_EQ(scene.boxes.shown.size(), 1u) << c.what;
    EXPECT_EQ(scene.boxes.Notices(), facts::Notices{facts::kWrongFolder}) << c.what;
    EXPECT_EQ(scene.boxes.shown[0].style, 0x2030u);  // 48, task-modal
    EXPECT_EQ(scene.boxes.shown[0].owner, nullptr);
    EXPECT_EQ(windowCallsWhileNoticeOpen, 0u) << c.what;  // destroyed only after the notice
    EXPECT_EQ(scene.window.calls, std::vector<std::string>{"DestroyMainWindow"}) << c.what;
    // After the rejection, nothing but the uninstaller check touches the files: no folder test and
    // no folder creation.
    EXPECT_EQ(scene.files.calls,
              std::vector<std::string>{std::string("PathFileExists ") + c.looksFor})
        << c.what;
  }
}

// The existence check does not tell a file from a folder, so an uninstaller made as a folder is
// accepted too.
TEST_F(DiscoveryTest, AcceptsAPickedFolderHoldingTheUninstallerAsFileOrFolder) {
  const std::string uninstaller = kGame + "\\英雄联盟卸载.exe";
  for (const bool asFolder : {false, true}) {
    Scene scene;
    asFolder ? scene.files.AddFolder(uninstaller) : scene.files.AddFile(uninstaller);
    scene.PickFolder(kGame);

    scene.Run();

    EXPECT_TRUE(scene.boxes.shown.empty()) << asFolder;
    EXPECT_EQ(scene.gamePath, kGame);
    EXPECT_EQ(scene.window.captions[ui::Control::PathLabel], PathLabel(kGame)) << asFolder;
    EXPECT_TRUE(scene.files.IsFolder(kGame + "\\Cross")) << asFolder;
  }
}

// A cancel with an empty path makes the check look at "\英雄联盟卸载.exe", the current drive's root;
// when that exists the discovery goes on with "" and checks "\Cross111" and "\Cross".
TEST_F(DiscoveryTest, ACancelledPickGoesOnWhenTheCurrentDriveRootHoldsTheUninstaller) {
  Scene scene;
  scene.files.AddFile("\\英雄联盟卸载.exe");

  scene.Run();

  EXPECT_EQ(scene.gamePath, "");
  EXPECT_TRUE(scene.boxes.shown.empty());
  EXPECT_EQ(scene.window.captions[ui::Control::PathLabel], PathLabel(""));
  EXPECT_EQ(scene.files.CallsOf("PathIsDirectory "),
            (std::vector<std::string>{"PathIsDirectory \\Cross111", "PathIsDirectory \\Cross"}));
}

// One folder's state under the install folder, and whether its button ends up disabled.
struct FolderRow {
  const char* what;
  // Builds the state at the given path in the fake; it receives the full path of Cross or
  // Cross111.
  void (*make)(FakeFileSystem& files, const std::string& path);
  // Whether the button tied to that folder is expected to end disabled.
  bool disabled;
};

// Leaves the path absent.
void Missing(FakeFileSystem&, const std::string&) {}
void AFile(FakeFileSystem& files, const std::string& path) { files.AddFile(path); }
void Empty(FakeFileSystem& files, const std::string& path) { files.AddFolder(path); }
void WithAFile(FakeFileSystem& files, const std::string& path) {
  files.AddFile(path + "\\a.dll");
}
void WithAFolder(FakeFileSystem& files, const std::string& path) {
  files.AddFolder(path + "\\sub");
}

// The same states give the same answer for Cross111 (the restore button) and Cross (optimize).
const FolderRow kFolderStates[] = {
    {"missing", Missing, true},
    {"a file", AFile, true},
    {"empty", Empty, true},
    {"with a file", WithAFile, false},
    {"with a folder", WithAFolder, false},
};

// Every state of Cross111 against every state of Cross: each button follows its own folder.
TEST_F(DiscoveryTest, SetsEachButtonFromItsOwnFolder) {
  // Five states each give 25 combinations, each in a fresh scene.
  for (const FolderRow& backup : kFolderStates) {
    for (const FolderRow& component : kFolderStates) {
      Scene scene;
      scene.SetInstallSource(kGame);
      // The game folder exists in every row, so only Cross and Cross111 vary.
      scene.files.AddFolder(kGame);
      backup.make(scene.files, kGame + "\\Cross111");
      component.make(scene.files, kGame + "\\Cross");

      scene.Run();

      const std::string row = std::string("Cross111 ") + backup.what + ", Cross " + component.what;
      EXPECT_EQ(scene.window.IsDisabled(ui::Control::RestoreButton), backup.disabled) << row;
      EXPECT_EQ(scene.window.IsDisabled(ui::Control::OptimizeButton), component.disabled) << row;
      // Buttons start enabled and are only ever disabled, never enabled again.
      EXPECT_EQ(scene.window.enableCalls, 0) << row;
      // Only a Cross that is not a folder is made; a file of that name stays a file.
      const bool notAFolder = component.make == Missing || component.make == AFile;
      EXPECT_EQ(scene.files.CallsOf("MakeSureDirectoryPathExists").size(), notAFolder ? 1u : 0u)
          << row;
      // The only row without a Cross folder afterwards is the one where a file holds that name.
      EXPECT_EQ(scene.files.IsFolder(kGame + "\\Cross"), component.make != AFile) << row;
    }
  }
}

}  // namespace
