#pragma once
// The end-to-end harness: starts the real Kestrova.exe and works it from outside as a person
// would, through window messages and real input. Every wait polls until a deadline; none sleeps a
// fixed time. Texts are code page 936 bytes, like the program's.

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/host.h"

namespace e2e {

using Millis = std::chrono::milliseconds;
constexpr Millis kDeadline{5000};
// For a program's first window (the main window or the folder dialog): the first start after
// Wine's server has gone took over 5 s on a busy machine. A deadline costs nothing while things
// work.
constexpr Millis kStartDeadline{15000};

// The main window's control ids.
namespace ids {
constexpr int kPathLabel = 101;
constexpr int kOptimizeButton = 102;
constexpr int kRestoreButton = 103;
constexpr int kExplanation = 104;
}  // namespace ids

// ---- Waiting ----

/// Polls `ready` until it answers true (true) or the deadline passes (false).
bool WaitUntil(const std::function<bool()>& ready, Millis deadline = kDeadline);
/// Watches `holds` for `period`; false as soon as it fails. For what must not happen.
bool StaysTrue(const std::function<bool()>& holds, Millis period);

// ---- Processes ----

/// The folder of the driver; Kestrova.exe and sleeper.exe are built beside it.
std::string DriverFolder();

/// A process started by the driver; killed when the object goes if it still runs.
class Process {
 public:
  /// Starts `exePath`; Started() tells whether CreateProcessA succeeded.
  explicit Process(const std::string& exePath);
  ~Process();
  Process(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  Process& operator=(Process&&) = delete;

  bool Started() const { return info_.hProcess != nullptr; }
  DWORD Id() const { return info_.dwProcessId; }
  bool Running() const;
  /// Waits for the process to end: its exit code, or nothing at the deadline.
  std::optional<DWORD> WaitForExit(Millis deadline = kDeadline) const;
  /// Ends the process at once (TerminateProcess) and waits until it is gone.
  void Kill();

 private:
  PROCESS_INFORMATION info_{};
};

/// Starts a copy of Kestrova.exe from beside the driver.
Process StartKestrova();
/// Waits until the process's main window (caption "Kestrova") is visible; null at the deadline.
HWND WaitForMainWindow(const Process& app, Millis deadline = kStartDeadline);
/// The visible top-level windows of process `pid`.
std::vector<HWND> VisibleWindowsOf(DWORD pid);

// ---- Windows and controls ----

/// A window's text read with WM_GETTEXT, so a label's text comes from the program itself.
std::string TextOf(HWND window);
/// The control of the main window with this id; null if there is none.
HWND ControlOf(HWND window, int id);
/// A window's outer rectangle in screen coordinates.
RECT ScreenRect(HWND window);
/// A control's rectangle in the client coordinates of its parent.
RECT PlaceInParent(HWND control);
/// The window that has the keyboard focus in `window`'s GUI thread (null: none).
HWND FocusOf(HWND window);
/// Describes a window for failure messages: class, caption, rectangle, visible and enabled state.
std::string Describe(HWND window);

// ---- Pixels ----

using Pixels = std::vector<DWORD>;  // 32-bit values, row by row from the top

/// Paints a fresh width × height bitmap, as the screen's, with `paint` and answers its pixels.
Pixels PaintedPixels(int width, int height, const std::function<void(HDC)>& paint);
/// What the screen shows in `rect` now.
Pixels ScreenPixels(const RECT& rect);

// ---- Real input ----

/// Makes `window` the foreground window, so that keyboard input reaches it.
bool BringToFront(HWND window);
/// Presses and releases `key` while holding `modifiers` (SendInput to the foreground window).
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
/// Clicks the left mouse button at the centre of `window` on screen (SendInput). Unlike
/// BM_CLICK, which Wine carries out even on a disabled button, this is refused as a person's is.
void ClickCentre(HWND window);

// ---- Notices ----

/// Waits for a notice (a message box captioned "信息：") of process `pid`; null at the deadline.
HWND WaitForNotice(DWORD pid, Millis deadline = kDeadline);
/// A visible notice of process `pid` right now, or null.
HWND FindNotice(DWORD pid);
/// The notice's message text.
std::string NoticeText(HWND box);
/// The ids of the notice's buttons, ascending: IDOK (1), IDYES (6), IDNO (7), ...
std::vector<int> NoticeButtons(HWND box);
/// The notice's icon as MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION or MB_ICONASTERISK, found
/// by comparing it on screen with the system's icons (an icon handle means nothing in another
/// process); 0 when it shows none of them within the deadline.
UINT NoticeIcon(HWND box, Millis deadline = kDeadline);
/// Closes the notice with the button of this id, as a click on it would.
void AnswerNotice(HWND box, int buttonId);

// ---- Fixtures ----

/// Whether a listed name, joined to its folder, names that entry alone: Windows lists nothing
/// else, but Wine lists Linux names as they stand ("a\\.." leads back to the folder, "x." is
/// "x"). Scanned by code page 936 characters, so a trail byte 0x5C is no separator.
bool IsOneName(const std::string& name);
/// The whole file's bytes; "(unreadable)" when it can't be opened.
std::string ReadWholeFile(const std::string& path);
/// Everything below `folder`, sorted: each folder as "relative\", each file as
/// "relative=content".
std::vector<std::string> ContentsOf(const std::string& folder);

/// A text of the system code page (936, the program's) in UTF-16.
std::wstring Wide(const std::string& text);
/// A full path as the wide calls take it past MAX_PATH and with any name: "\\?\" before it.
std::wstring LongPath(const std::string& path);
/// Removes `path` with all it holds, through the wide calls, so that names ending in a dot or a
/// space and paths past MAX_PATH go too. A link (reparse point) is removed as a link, never
/// followed; a listed name that is no single name (Wine lists Linux names as they stand) is left.
void RemoveTree(const std::string& path);

/// A game folder (named 英雄联盟) inside a fresh temporary folder, removed with all it holds when
/// the object goes.
class GameFolder {
 public:
  GameFolder();
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  /// The game folder's full path, without a trailing backslash.
  const std::string& Path() const { return path_; }
  /// Makes a folder, and its parents, below the game folder ("Cross\\sub").
  void AddFolder(const std::string& relative) const;
  /// Writes a small file below the game folder, making its folders ("Cross\\a.dll").
  void AddFile(const std::string& relative, const std::string& content = "x") const;
  /// Deletes a file or a folder with all it holds below the game folder.
  void Remove(const std::string& relative) const;
  /// Has the host make `shapes` below the game folder (links, names the ANSI calls can't make);
  /// empty, or why this machine can't. From then on the host removes what goes.
  CantDo Make(const std::vector<Shape>& shapes);
  /// Everything below the game folder, relative and sorted; folders end in a backslash.
  std::vector<std::string> Listing() const;

 private:
  void Changed(const std::string& relative) const;  // tells the watcher
  void Erase(const std::string& path) const;

  std::string root_;  // the temporary folder that holds the game folder
  std::string path_;
  bool made_ = false;  // the host made something here
};

/// Sets InstallSource of the game's uninstall entry (HKLM, as a 32-bit program sees it) to `value`
/// for the object's lifetime; afterwards the value is deleted. The machine's own value is kept
/// aside for the whole run (KeepGameEntryAside), so that a case without one sees none.
class InstallSourceEntry {
 public:
  explicit InstallSourceEntry(const std::string& value, DWORD type = REG_SZ);
  ~InstallSourceEntry();
  InstallSourceEntry(const InstallSourceEntry&) = delete;
  InstallSourceEntry& operator=(const InstallSourceEntry&) = delete;
  /// False when the value could not be written.
  bool Written() const { return written_; }

 private:
  bool written_ = false;
};

/// A copy of sleeper.exe running under the file name `exeName` (a game client's, say); killed and
/// deleted when the object goes.
class NamedSleeper {
 public:
  explicit NamedSleeper(const std::string& exeName);
  ~NamedSleeper();
  NamedSleeper(const NamedSleeper&) = delete;
  NamedSleeper& operator=(const NamedSleeper&) = delete;
  const Process& process() const { return *process_; }

 private:
  std::string folder_;
  std::string path_;
  std::optional<Process> process_;
};

// ---- Watching what the tests do ----

/// Callbacks the harness makes, so that a watcher (the e2e driver's outside guard) can tell the
/// program's changes from the test's own. Empty where nothing watches.
struct Watchers {
  std::function<void(const std::string& exePath)> programStarting;  // before CreateProcessA
  std::function<void(const std::string& exePath, HANDLE process)> programStarted;
  std::function<void()> programEnded;  // a Process saw its program end, or ended it
  std::function<void(const std::string& path)> changedByTest;  // after a fixture's change
  std::function<void(const std::string& gameFolder, bool live)> gameFolder;  // made / going
};
Watchers& Watch();

/// The usual start of a scenario: a game folder with its uninstaller, whose Cross and Cross111 each
/// hold a file (so both buttons are enabled), named in the registry. StartApp() starts Kestrova and
/// waits for its window; copies still running at the end are killed.
class AppTest : public ::testing::Test {
 protected:
  AppTest();
  /// Starts a copy of Kestrova and waits for its window; the failure says what was seen instead.
  HWND StartApp();

  GameFolder game_;
  std::optional<InstallSourceEntry> entry_;
  std::vector<Process> apps_;
};

}  // namespace e2e
