// Finding the game end to end on the real Kestrova.exe, the real registry and real folders: the
// install folder from the uninstall entry (as stored, expanded, with a trailing backslash), the
// buttons' first state for every state of Cross and Cross111, and the folder dialog when the
// registry gives nothing: cancelled, a folder chosen with and without the uninstaller.
#include <string>
#include <vector>

#include "tests/e2e/app_test.h"
#include "tests/e2e/folder_dialog.h"
#include "tests/e2e/notices.h"
#include "tests/e2e/screen.h"
#include "tests/shared_facts.h"

namespace e2e {
namespace {

using facts::PathLabel;

// ---- A label's pixels ----

// `text` drawn as a label of the size of `window` draws it, with DrawTextA's `format`.
Pixels DrawnText(HWND window, const std::string& text, UINT format) {
  RECT client;
  GetClientRect(window, &client);
  return PaintedPixels(client.right, client.bottom, [&](HDC memory) {
    FillRect(memory, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(memory, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(0, 0, 0));
    DrawTextA(memory, text.c_str(), -1, &client, format);
    SelectObject(memory, oldFont);
  });
}

// ---- Cases ----

// Each case sets the registry and the folders itself; the program is closed at the end of each.
class Discovery : public AppTest {
 protected:
  // Starts the program with InstallSource set to `value`, waits for its window and reads it.
  HWND StartWithInstallSource(const std::string& value, DWORD type = REG_SZ) {
    entry_.emplace(value, type);
    EXPECT_TRUE(entry_->Written());
    return StartApp();
  }
  // Starts the program without the uninstall entry and waits for its folder dialog.
  HWND StartWithoutInstallSource() {
    entry_.reset();
    apps_.push_back(StartKestrova());
    return WaitForFolderDialog(apps_.back().Id());
  }
  // Closes the main window and checks the program ends with exit code 0.
  void Close(HWND main) {
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(apps_.back().WaitForExit(), 0u);
  }
  // Closes the notice of a rejected folder and checks the program then ends with exit code 0.
  void ExpectWrongFolderNoticeAndExit() {
    HWND box = WaitForNotice(apps_.back().Id());
    ASSERT_TRUE(box) << "no notice";
    EXPECT_EQ(TextOf(box), facts::kNoticeCaption);
    EXPECT_EQ(NoticeText(box), facts::kWrongFolder.text);
    EXPECT_EQ(NoticeButtons(box), std::vector<int>{IDOK});
    AnswerNotice(box, IDOK);
    EXPECT_EQ(apps_.back().WaitForExit(), 0u);
  }
  // Chooses `path` in the folder dialog and presses OK.
  void Choose(HWND dialog, const std::string& path) {
    ASSERT_TRUE(SelectFolder(dialog, path)) << "the dialog never showed " << path;
    AnswerNotice(dialog, IDOK);
  }

  bool Enabled(HWND main, int id) { return IsWindowEnabled(ControlOf(main, id)) != FALSE; }
};

// Suites whose names begin with "Smoke" make the release's smoke run (tools/release.sh --smoke).
using SmokeDiscovery = Discovery;

// Proves a REG_SZ install folder is taken without the dialog and without the uninstaller, and
// shown in the path label exactly.
TEST_F(SmokeDiscovery, RegistryFolderIsShownWithoutTheDialog) {
  game_.Remove("英雄联盟卸载.exe");
  HWND main = StartWithInstallSource(game_.Path());
  ASSERT_TRUE(main);
  EXPECT_EQ(TextOf(ControlOf(main, ids::kPathLabel)), PathLabel(game_.Path()));
  EXPECT_FALSE(FindFolderDialog(apps_.back().Id()));
  EXPECT_FALSE(FindNotice(apps_.back().Id()));
  Close(main);
}

std::string SystemDrive() {
  char drive[MAX_PATH] = {};
  GetEnvironmentVariableA("SystemDrive", drive, sizeof drive);
  return drive;
}

// A stored InstallSource and the game path the program takes from it, both made from the game
// folder's path.
struct StoredValue {
  const char* name;
  DWORD type;
  std::string (*value)(const std::string& game);
  std::string (*shown)(const std::string& game);
};

void PrintTo(const StoredValue& c, std::ostream* out) { *out << c.name; }

std::string Expanded(const std::string& game) {
  return "%SystemDrive%" + game.substr(SystemDrive().size());
}
std::string WithBackslash(const std::string& game) { return game + "\\"; }
std::string WithAmpersand(const std::string& game) { return game + "\\A&B"; }
std::string Itself(const std::string& game) { return game; }

const StoredValue kStoredValues[] = {
    {"Expanded", REG_EXPAND_SZ, Expanded, Itself},
    {"TrailingBackslash", REG_SZ, WithBackslash, WithBackslash},
    {"Ampersand", REG_SZ, WithAmpersand, WithAmpersand},
};

class StoredValues : public Discovery, public ::testing::WithParamInterface<StoredValue> {};

// Proves the stored text is used as it is: expanded when REG_EXPAND_SZ, a trailing backslash
// kept in the label and in the paths of the folder tests, an "&" kept in the label's text.
TEST_P(StoredValues, AreUsedAsStored) {
  const StoredValue& c = GetParam();
  game_.AddFile("A&B\\Cross\\a.dll");
  game_.AddFile("A&B\\Cross111\\a.dll");
  ASSERT_EQ(game_.Path().rfind(SystemDrive(), 0), 0u) << "the game folder is not on "
                                                      << SystemDrive();
  HWND main = StartWithInstallSource(c.value(game_.Path()), c.type);
  ASSERT_TRUE(main);
  EXPECT_EQ(TextOf(ControlOf(main, ids::kPathLabel)), PathLabel(c.shown(game_.Path())));
  // Cross and Cross111 hold a file each, found through the path as shown.
  EXPECT_TRUE(Enabled(main, ids::kOptimizeButton));
  EXPECT_TRUE(Enabled(main, ids::kRestoreButton));
  Close(main);
}

INSTANTIATE_TEST_SUITE_P(Discovery, StoredValues, ::testing::ValuesIn(kStoredValues),
                         RowName<StoredValue>);

// Proves an "&" in the game path is drawn as itself in the path label, not taken for a mnemonic mark:
// the label's pixels on screen are the text drawn without prefix processing.
TEST_F(Discovery, AmpersandInThePathIsDrawn) {
  constexpr UINT kLabelFormat = DT_NOCLIP | DT_WORDBREAK | DT_VCENTER;  // 0x114, as labels are drawn
  game_.AddFolder("A&B");
  const std::string path = game_.Path() + "\\A&B";
  HWND main = StartWithInstallSource(path);
  ASSERT_TRUE(main);
  HWND label = ControlOf(main, ids::kPathLabel);
  const Pixels asItself = DrawnText(label, PathLabel(path), kLabelFormat | DT_NOPREFIX);
  ASSERT_NE(asItself, DrawnText(label, PathLabel(path), kLabelFormat)) << "the two look alike";
  EXPECT_TRUE(WaitUntil([&] { return ScreenPixels(ScreenRect(label)) == asItself; }))
      << "the path label does not show the path with its ampersand";
  Close(main);
}

// One start of the program over one state of Cross and Cross111.
struct ButtonRow {
  const char* name;
  std::vector<std::string> folders;  // below the game folder
  std::vector<std::string> files;
  bool optimizeEnabled;
  bool restoreEnabled;
  bool crossIsFolderAfter;
};

const ButtonRow kButtonRows[] = {
    {"BothHoldFiles", {}, {"Cross\\a.dll", "Cross111\\a.dll"}, true, true, true},
    {"BackupMissing", {}, {"Cross\\a.dll"}, true, false, true},
    {"BackupIsAFile", {}, {"Cross\\a.dll", "Cross111"}, true, false, true},
    {"BackupEmpty", {"Cross111"}, {"Cross\\a.dll"}, true, false, true},
    {"BackupHoldsAFolder", {"Cross111\\sub"}, {"Cross\\a.dll"}, true, true, true},
    {"CrossEmpty", {"Cross"}, {"Cross111\\a.dll"}, false, true, true},
    {"CrossMissingIsMadeAgain", {}, {"Cross111\\a.dll"}, false, true, true},
    {"CrossIsAFileAndStaysOne", {}, {"Cross", "Cross111\\a.dll"}, false, true, false},
    {"BothMissing", {}, {}, false, false, true},
};

void PrintTo(const ButtonRow& row, std::ostream* out) { *out << row.name; }

class FirstButtonStates : public Discovery, public ::testing::WithParamInterface<ButtonRow> {};

// Proves each row of the two tables of the buttons' first state, and that a missing Cross is
// made again, empty.
TEST_P(FirstButtonStates, FollowCrossAndCross111) {
  const ButtonRow& row = GetParam();
  game_.Remove("Cross");
  game_.Remove("Cross111");
  for (const std::string& folder : row.folders) game_.AddFolder(folder);
  for (const std::string& file : row.files) game_.AddFile(file);

  HWND main = StartWithInstallSource(game_.Path());
  ASSERT_TRUE(main);
  EXPECT_EQ(Enabled(main, ids::kOptimizeButton), row.optimizeEnabled);
  EXPECT_EQ(Enabled(main, ids::kRestoreButton), row.restoreEnabled);
  const DWORD cross = GetFileAttributesA((game_.Path() + "\\Cross").c_str());
  EXPECT_EQ(cross != INVALID_FILE_ATTRIBUTES && (cross & FILE_ATTRIBUTE_DIRECTORY) != 0,
            row.crossIsFolderAfter);
  Close(main);
}

INSTANTIATE_TEST_SUITE_P(Discovery, FirstButtonStates, ::testing::ValuesIn(kButtonRows),
                         RowName<ButtonRow>);

// Proves a registry folder that is gone is made again, Cross and all, without a word.
TEST_F(Discovery, RegistryFolderThatIsGoneIsMadeAgain) {
  const std::string gone = game_.Path() + "\\gone\\英雄联盟";
  HWND main = StartWithInstallSource(gone);
  ASSERT_TRUE(main);
  EXPECT_FALSE(FindNotice(apps_.back().Id()));
  EXPECT_FALSE(Enabled(main, ids::kOptimizeButton));
  EXPECT_FALSE(Enabled(main, ids::kRestoreButton));
  EXPECT_TRUE(GetFileAttributesA((gone + "\\Cross").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  Close(main);
}

// A registry state that yields no install folder.
struct NoFolder {
  const char* name;
  bool keyExists;
  DWORD type;
  std::string (*value)(const std::string& game);
};

void PrintTo(const NoFolder& c, std::ostream* out) { *out << c.name; }

std::string Nothing(const std::string&) { return ""; }
std::string One(const std::string&) { return "\x01"; }

const NoFolder kNoFolders[] = {
    {"NoKey", false, REG_SZ, Nothing},
    {"EmptyValue", true, REG_SZ, Nothing},
    {"REG_DWORD", true, REG_DWORD, One},
    {"REG_MULTI_SZ", true, REG_MULTI_SZ, Itself},
    {"REG_BINARY", true, REG_BINARY, Itself},
};

class NoFolderInTheRegistry : public Discovery, public ::testing::WithParamInterface<NoFolder> {};

// Proves every registry state that yields no folder opens the dialog, titled, owned by the
// still hidden main window; cancelling it gives the notice and exit code 0.
TEST_P(NoFolderInTheRegistry, OpensTheDialogAndCancelEndsTheProgram) {
  const NoFolder& c = GetParam();
  entry_.reset();
  if (c.keyExists) entry_.emplace(c.value(game_.Path()), c.type);
  apps_.push_back(StartKestrova());
  HWND dialog = WaitForFolderDialog(apps_.back().Id());
  ASSERT_TRUE(dialog) << "no folder dialog";
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kFolderDialogTitleId)), facts::kPickerTitle);
  HWND owner = GetWindow(dialog, GW_OWNER);
  EXPECT_EQ(TextOf(owner), facts::kWindowCaption);
  EXPECT_FALSE(IsWindowVisible(owner)) << "the main window shows only after the discovery";
  AnswerNotice(dialog, IDCANCEL);
  ExpectWrongFolderNoticeAndExit();
}

INSTANTIATE_TEST_SUITE_P(Discovery, NoFolderInTheRegistry, ::testing::ValuesIn(kNoFolders),
                         RowName<NoFolder>);

class ChosenFolderWithTheUninstaller : public Discovery,
                                       public ::testing::WithParamInterface<bool> {};

// Proves a chosen folder is accepted when it holds 英雄联盟卸载.exe, as a file or a folder (the
// parameter), and then shown and tested like a registry folder.
TEST_P(ChosenFolderWithTheUninstaller, IsAccepted) {
  game_.Remove("英雄联盟卸载.exe");
  GetParam() ? game_.AddFolder("英雄联盟卸载.exe") : game_.AddFile("英雄联盟卸载.exe");
  game_.Remove("Cross111");
  HWND dialog = StartWithoutInstallSource();
  ASSERT_TRUE(dialog) << "no folder dialog";
  Choose(dialog, game_.Path());

  HWND main = WaitForMainWindow(apps_.back());
  ASSERT_TRUE(main);
  EXPECT_EQ(TextOf(ControlOf(main, ids::kPathLabel)), PathLabel(game_.Path()));
  EXPECT_TRUE(Enabled(main, ids::kOptimizeButton));
  EXPECT_FALSE(Enabled(main, ids::kRestoreButton));
  Close(main);
}

INSTANTIATE_TEST_SUITE_P(Discovery, ChosenFolderWithTheUninstaller, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "UninstallerIsAFolder"
                                                         : "UninstallerIsAFile");
                         });

// Proves a chosen folder without 英雄联盟卸载.exe gives the notice and exit code 0, touching
// nothing in it.
TEST_F(Discovery, ChosenFolderWithoutTheUninstallerEndsTheProgram) {
  game_.Remove("英雄联盟卸载.exe");
  game_.Remove("Cross");
  const std::vector<std::string> before = game_.Listing();
  HWND dialog = StartWithoutInstallSource();
  ASSERT_TRUE(dialog) << "no folder dialog";
  Choose(dialog, game_.Path());
  ExpectWrongFolderNoticeAndExit();
  EXPECT_EQ(game_.Listing(), before);
}

}  // namespace
}  // namespace e2e
