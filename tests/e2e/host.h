#pragma once
// What the tests need of the machine beyond the calls a Windows program makes for itself: links,
// names the ANSI calls can't make, trees that hold them, a window's icons as another process sees
// them, and screenshots. Two hosts answer: under Wine, the Linux side does it (ln, rm, xprop,
// import), as Wine can't; on Windows, Win32 alone does (junctions, symbolic links, the harness's
// own link-safe walker, WM_GETICON, BitBlt). The host is chosen once, at start: Wine is known by
// ntdll's wine_get_version, and --host=win32 forces the Win32 one (under Wine, whatever Wine can't
// do is then reported as skipped).
//
// Whether the file system underneath behaves as Windows' is another question, answered by
// UnderWine(): a test's expectations follow it, never the host.

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

/// One thing a test has the host make below a folder. Paths are relative, with '/' between names,
/// so that a name may hold a backslash (Linux allows it, and Wine lists it as it stands).
struct Shape {
  enum Kind {
    Folder,         // with the folders above it
    File,           // empty, with the folders above it
    Junction,       // a link to a folder, as a player makes with mklink /J
    FolderSymlink,  // a symbolic link to a folder
    FileSymlink,    // a symbolic link to a file
  } kind;
  std::string path;    // "Cross/sub/link"
  std::string target;  // links: relative to the folder given to Make ("../outside")
};

/// What the host answers when it can't do what a test asks: empty when it did it, otherwise why
/// not. A test then skips with that reason, never passes.
using CantDo = std::string;

/// The big and small icon a window has set, as another process sees them.
struct Icons {
  CantDo cant;                     // why they can't be read here
  std::vector<std::string> sizes;  // "32x32", "16x16", ...
};

class Host {
 public:
  virtual ~Host() = default;
  virtual const char* Name() const = 0;
  /// Makes `shapes` in order below the existing `folder`. What was made before a failure stays.
  virtual CantDo Make(const std::string& folder, const std::vector<Shape>& shapes) = 0;
  /// Removes `path` with all it holds; links are removed, never followed. What this host made
  /// goes too, whatever its names.
  virtual void RemoveTree(const std::string& path) = 0;
  /// The icons the top-level window `window` of another process has set.
  virtual Icons IconsOf(HWND window) = 0;
  /// Saves what the screen shows now as `name` (".png" or ".bmp" added) in `folder`, a Windows
  /// path; the windows of process `pid` have been raised and repainted.
  virtual CantDo Screenshot(DWORD pid, const std::string& folder, const std::string& name) = 0;
};

/// The host chosen at start.
Host& TheHost();
/// Takes --host=win32 or --host=wine out of the arguments and chooses the host; without either,
/// Wine's under Wine and Win32's elsewhere. Prints the host and the code page. Call first in main.
void ChooseHost(int* argc, char** argv);
/// Whether the program runs under Wine, whose file system differs from Windows' (wine-notes).
bool UnderWine();

/// Whether the system's ANSI calls use code page 936, as the program's texts and names do.
bool CodePageIs936();

/// The host's own pieces, for tests that need one kind; TheHost() is what tests use.
Host& WineHost();
Host& Win32Host();

// ---- Under Wine: Unix programs, for the Wine host and what still calls them directly ----

/// Starts a Unix program under Wine, named by its Z: path ("Z:\\bin\\ln -s a b"), in `folder`.
/// Wine hands back no handle to wait on, so the caller polls for the effect. False where there
/// is no such program (not under Wine).
bool StartUnixCommand(std::string commandLine, const std::string& folder);
/// Runs `script` with the Unix shell (sh -c; no double quotes in it) in `folder` and waits until
/// it has finished: it touches a marker there last, which is then deleted. False where there is
/// no Unix shell (not under Wine) or the script did not finish within `deadline`.
bool RunUnixScript(const std::string& script, const std::string& folder,
                   std::chrono::milliseconds deadline = std::chrono::milliseconds{20000});

}  // namespace e2e

// Skips the case unless the system code page is 936: for cases whose meaning rests on double-byte
// characters (a second byte 0x5C, a name's width in bytes).
#define SKIP_UNLESS_CODE_PAGE_936(why)                                                      \
  if (!::e2e::CodePageIs936())                                                              \
  GTEST_SKIP() << "the system code page is " << GetACP() << ", not 936, and " << (why)
