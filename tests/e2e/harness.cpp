/*
 * Implements the end-to-end harness: finding and reading another process's windows, waiting by
 * polling, starting and killing processes, real keyboard and mouse input, pixel comparison of
 * message-box icons, and the folder, registry and sleeper fixtures. Windows are found by
 * enumerating top-level windows and keeping those of one process id. Their text is read with timed
 * sends, so a hung program can't stall the driver. Each Watchers callback that is set hears of
 * process starts and ends and of the paths a fixture changes. Trees are listed through the ANSI
 * calls and removed through the wide calls behind "\\?\".
 */
#include "tests/e2e/harness.h"

#include <algorithm>
#include <sstream>
#include <thread>

#include "tests/shared_facts.h"

namespace e2e {

namespace {

// The sleep between two checks of WaitUntil.
constexpr Millis kPollInterval{10};
constexpr char kNoticeClass[] = "#32770";
constexpr char kNoticeCaption[] = "信息：";

std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Carries the search through EnumWindows' LPARAM. `matches` is a reference, so a search lives only
// within one FindTopLevel call.
struct TopLevelSearch {
  DWORD pid;
  const std::function<bool(HWND)>& matches;
  HWND found;
};

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<TopLevelSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // TRUE continues the enumeration and FALSE stops at the first match. VisibleWindowsOf relies on
  // this: its matcher records each window and refuses it, so every visible window is visited.
  if (owner != search.pid || !IsWindowVisible(window) || !search.matches(window)) return TRUE;
  search.found = window;
  return FALSE;
}

// The first visible top-level window of `pid` that `matches` accepts, or null.
HWND FindTopLevel(DWORD pid, const std::function<bool(HWND)>& matches) {
  TopLevelSearch search{pid, matches, nullptr};
  EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A name no other fixture of this run uses, for temporary folders.
std::string FreshTempFolder(const char* prefix) {
  static int counter = 0;
  char temp[MAX_PATH] = {};
  // GetTempPathA ends in a backslash, so none is added. For example, the second folder of process
  // 1234 with prefix "kestrova-game-" is "<temp>kestrova-game-1234-2".
  GetTempPathA(sizeof temp, temp);
  std::string path = std::string(temp) + prefix + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(++counter);
  CreateDirectoryA(path.c_str(), nullptr);
  return path;
}

// Removes what `path` (with \\?\) names, as RemoveTree describes; `attributes` are its own, as
// listed, so a link is known before anything is opened through it.
void RemoveLong(const std::wstring& path, DWORD attributes) {
  // Anything that is not a folder is deleted as itself, link or not, after read-only is cleared so
  // that DeleteFileW can act.
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
    return;
  }
  // A folder link is not listed into. Only its own entry is removed below, so its target is never
  // touched.
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = entry.cFileName;
        // ".", "..", and Linux names that hold a separator: joined, they name something else.
        if (name == L"." || name == L".." || name.find_first_of(L"\\/") != std::wstring::npos)
          continue;
        // The child's listed attributes are passed down, so a link inside is known without opening
        // it.
        RemoveLong(path + L"\\" + name, entry.dwFileAttributes);
      } while (FindNextFileW(find, &entry));
      FindClose(find);
    }
  }
  // If something was left inside, RemoveDirectoryW fails without a report, and the folder stays
  // along with the folders above it.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryW(path.c_str());
}

// Appends everything below `folder`: each folder as "relative\", each file as "relative" or,
// with its contents, "relative=content".
void ListTree(const std::string& folder, const std::string& relative, bool withContents,
              std::vector<std::string>& listing) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = entry.cFileName;
    if (name == "." || name == "..") continue;
    // Only the directory bit is checked, so a link to a folder is listed into here as well.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      listing.push_back(relative + name + "\\");
      ListTree(folder + "\\" + name, relative + name + "\\", withContents, listing);
    } else {
      // A file that can't be opened shows as "name=(unreadable)".
      listing.push_back(withContents ? relative + name + "=" + ReadWholeFile(folder + "\\" + name)
                                     : relative + name);
    }
  } while (FindNextFileA(find, &entry));
  FindClose(find);
}

INPUT KeyInput(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  // Both the virtual key and its scan code are filled in.
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// A mouse event at screen point `at`. Each event carries its place: a cursor moved just before
// with SetCursorPos can still be put back by a late pointer event of the X server.
INPUT MouseInput(POINT at, DWORD button) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute coordinates span 0 to 65535 across the screen, and rounding up maps the result back
  // to the same pixel. For example, x=1 on a 1000-pixel-wide screen gives (65536+999)/1000 = 66,
  // and 66*1000/65536 ≈ 1.007 comes back as pixel 1.
  input.mi.dx = (at.x * 65536 + width - 1) / width;  // normalised, rounded up so it maps back
  input.mi.dy = (at.y * 65536 + height - 1) / height;
  // A `button` of 0 makes a pure move.
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
  return input;
}

// `icon` at its own size over the dialog colour, as a message box shows it in a `rect` as big.
std::vector<DWORD> IconPixels(HICON icon, const RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  return PaintedPixels(width, height, [&](HDC memory) {
    const RECT all{0, 0, width, height};
    FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));
    DrawIconEx(memory, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
  });
}

HWND IconControlOf(HWND box) {
  // The first visible Static child with the SS_ICON style is taken as the box's icon.
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) == "Static" && IsWindowVisible(child) &&
        (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
      return child;
  }
  return nullptr;
}

}  // namespace

// ---- Pixels ----

Pixels PaintedPixels(int width, int height, const std::function<void(HDC)>& paint) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  // Painting goes into a screen-compatible memory bitmap, so the later GetDIBits and every
  // comparison use one pixel format.
  HGDIOBJ old = SelectObject(memory, bitmap);
  paint(memory);
  // The bitmap is deselected before GetDIBits, which requires that it not be selected into a DC.
  SelectObject(memory, old);
  BITMAPINFO info{};
  // A negative height asks for top-down rows: `pixels` holds width*height 32-bit values, row by
  // row from the top.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  Pixels pixels(static_cast<size_t>(width) * height);
  GetDIBits(memory, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

Pixels ScreenPixels(const RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  return PaintedPixels(width, height, [&](HDC memory) {
    HDC screen = GetDC(nullptr);
    // Copies the screen rectangle into the memory bitmap at 0,0, matching how IconPixels lays out
    // its drawing.
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
  });
}

// ---- Waiting ----

bool WaitUntil(const std::function<bool()>& ready, Millis deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  // `ready` is checked before the deadline, so it runs at least once even with a zero deadline.
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

bool StaysTrue(const std::function<bool()>& holds, Millis period) {
  // True only when `holds` never became false during the whole period.
  return !WaitUntil([&] { return !holds(); }, period);
}

// ---- Processes ----

std::string DriverFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder = path;
  // The folder without its trailing backslash.
  return folder.substr(0, folder.find_last_of('\\'));
}

Watchers& Watch() {
  static Watchers watchers;
  return watchers;
}

Process::Process(const std::string& exePath) {
  if (Watch().programStarting) Watch().programStarting(exePath);
  // The path is quoted because it may hold spaces. CreateProcessA may write into the command-line
  // buffer, which is why data() of a local copy is passed.
  std::string commandLine = "\"" + exePath + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessA(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info_)) {
    // On failure info_ is cleared, so nothing from a half-filled struct is kept.
    info_ = {};
  } else if (Watch().programStarted) {
    Watch().programStarted(exePath, info_.hProcess);
  }
}

// The moved-from object gets an empty info_, so only one object closes the handles.
Process::Process(Process&& other) noexcept : info_(other.info_) { other.info_ = {}; }

Process::~Process() {
  if (!Started()) return;
  // A program that is still running is killed first. programEnded is called here and also from
  // each WaitForExit that saw an exit.
  Kill();
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
  if (Watch().programEnded) Watch().programEnded();
}

bool Process::Running() const {
  return Started() && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> Process::WaitForExit(Millis deadline) const {
  if (!Started() ||
      WaitForSingleObject(info_.hProcess, static_cast<DWORD>(deadline.count())) != WAIT_OBJECT_0)
    return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  if (Watch().programEnded) Watch().programEnded();
  return code;
}

void Process::Kill() {
  if (!Running()) return;
  TerminateProcess(info_.hProcess, 1);
  // Exit code 1. The wait gives TerminateProcess up to kDeadline to take effect.
  WaitForSingleObject(info_.hProcess, static_cast<DWORD>(kDeadline.count()));
}

Process StartKestrova() { return Process(DriverFolder() + "\\Kestrova.exe"); }

HWND WaitForMainWindow(const Process& app, Millis deadline) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        // The main window is found by its exact caption "Kestrova".
        found = FindTopLevel(app.Id(), [](HWND w) { return TextOf(w) == "Kestrova"; });
        return found != nullptr;
      },
      deadline);
  return found;
}

std::vector<HWND> VisibleWindowsOf(DWORD pid) {
  std::vector<HWND> windows;
  FindTopLevel(pid, [&](HWND w) {
    windows.push_back(w);
    return false;
  });
  return windows;
}

// ---- Windows and controls ----

std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  // A window that is hung, or that does not answer within 2 s, yields "".
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
    return "";
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 2000, &copied);
  // Trimming to the smaller of the copied count and the first length drops the extra terminator
  // slot. The text can't grow past the first length even if it changed between the two sends.
  text.resize(std::min<size_t>(copied, length));
  return text;
}

HWND ControlOf(HWND window, int id) { return GetDlgItem(window, id); }

RECT ScreenRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

RECT PlaceInParent(HWND control) {
  RECT rect = ScreenRect(control);
  // Converts the two corners from screen coordinates to the parent's client coordinates.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // The focus of the window's thread, which need not be this window or one inside it.
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

std::string Describe(HWND window) {
  if (!window) return "(no window)";
  const RECT r = ScreenRect(window);
  std::ostringstream out;
  out << "[" << ClassOf(window) << " \"" << TextOf(window) << "\" " << r.left << "," << r.top
      << "-" << r.right << "," << r.bottom << (IsWindowVisible(window) ? " visible" : " hidden")
      << (IsWindowEnabled(window) ? " enabled" : " disabled") << "]";
  return out.str();
}

// ---- Real input ----

bool BringToFront(HWND window) {
  SetForegroundWindow(window);
  // SetForegroundWindow can be refused, so success means the window really became the foreground
  // one before the deadline.
  return WaitUntil([&] { return GetForegroundWindow() == window; });
}

void PressKey(WORD key, std::initializer_list<WORD> modifiers) {
  std::vector<INPUT> inputs;
  for (WORD modifier : modifiers) inputs.push_back(KeyInput(modifier, false));
  inputs.push_back(KeyInput(key, false));
  inputs.push_back(KeyInput(key, true));
  for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m)
    inputs.push_back(KeyInput(*m, true));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void ClickCentre(HWND window) {
  const RECT r = ScreenRect(window);
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // A move first, then the press and release at the same point.
  INPUT clicks[] = {MouseInput(centre, 0), MouseInput(centre, MOUSEEVENTF_LEFTDOWN),
                    MouseInput(centre, MOUSEEVENTF_LEFTUP)};
  SendInput(3, clicks, sizeof(INPUT));
}

// ---- Notices ----

HWND FindNotice(DWORD pid) {
  return FindTopLevel(
      pid, [](HWND w) { return ClassOf(w) == kNoticeClass && TextOf(w) == kNoticeCaption; });
}

HWND WaitForNotice(DWORD pid, Millis deadline) {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindNotice(pid)) != nullptr; }, deadline);
  return found;
}

std::string NoticeText(HWND box) { return TextOf(GetDlgItem(box, 0xFFFF)); }

std::vector<int> NoticeButtons(HWND box) {
  std::vector<int> buttons;
  // Ids from IDOK through IDCONTINUE are tried in turn, so the result is in id order, not in
  // screen order.
  for (int id = IDOK; id <= IDCONTINUE; ++id) {
    HWND button = GetDlgItem(box, id);
    if (button && IsWindowVisible(button) && ClassOf(button) == "Button") buttons.push_back(id);
  }
  return buttons;
}

UINT NoticeIcon(HWND box, Millis deadline) {
  struct Candidate {
    UINT style;
    LPCSTR icon;
  };
  static const Candidate kCandidates[] = {{MB_ICONHAND, IDI_HAND},
                                          {MB_ICONQUESTION, IDI_QUESTION},
                                          {MB_ICONEXCLAMATION, IDI_EXCLAMATION},
                                          {MB_ICONASTERISK, IDI_ASTERISK}};
  HWND control = IconControlOf(box);
  if (!control) return 0;
  const RECT place = ScreenRect(control);
  UINT found = 0;
  WaitUntil(
      [&] {
        // The box is brought to the front on each try so that no other window covers its icon.
        BringToFront(box);
        const Pixels shown = ScreenPixels(place);
        for (const Candidate& c : kCandidates) {
          // Each system icon is drawn as the box would draw it and compared with the screen. When
          // several match, the last one wins. The result is 0 when there is no icon control or no
          // match before the deadline.
          if (IconPixels(LoadIconA(nullptr, c.icon), place) == shown) found = c.style;
        }
        return found != 0;
      },
      deadline);
  return found;
}

void AnswerNotice(HWND box, int buttonId) {
  // The same WM_COMMAND that a clicked button sends its parent. It is posted, so the box's modal
  // loop handles it.
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, buttonId)));
}

// ---- Fixtures ----

GameFolder::GameFolder() : root_(FreshTempFolder("kestrova-game-")), path_(root_ + "\\英雄联盟") {
  CreateDirectoryA(path_.c_str(), nullptr);
  if (Watch().gameFolder) Watch().gameFolder(path_, true);
}

GameFolder::~GameFolder() {
  if (Watch().gameFolder) Watch().gameFolder(path_, false);
  // Erases root_, so the temporary folder goes along with the game folder.
  Erase(root_);
}

// Under Wine what the host made can only be removed by the host: its RemoveDirectoryA on a link
// follows the link.
void GameFolder::Erase(const std::string& path) const {
  // Once Make has been called, every removal of this fixture goes through the host.
  if (made_) TheHost().RemoveTree(path);
  else RemoveTree(path);
}

CantDo GameFolder::Make(const std::vector<Shape>& shapes) {
  // made_ is set before the host acts, so even a partly made layout is removed by the host.
  made_ = true;
  const CantDo cant = TheHost().Make(path_, shapes);
  // The watcher hears of each shape's first path component: "a/b/c" reports "<game>\\a".
  for (const Shape& shape : shapes) Changed(shape.path.substr(0, shape.path.find('/')));
  return cant;
}

void GameFolder::Changed(const std::string& relative) const {
  if (Watch().changedByTest) Watch().changedByTest(path_ + "\\" + relative);
}

void GameFolder::AddFolder(const std::string& relative) const {
  // Each parent prefix is made in turn: "Cross\\sub\\x" makes "Cross", then "Cross\\sub", then the
  // whole path. A CreateDirectoryA failure, such as a folder that already exists, is ignored.
  for (size_t cut = relative.find('\\'); cut != std::string::npos;
       cut = relative.find('\\', cut + 1)) {
    CreateDirectoryA((path_ + "\\" + relative.substr(0, cut)).c_str(), nullptr);
  }
  CreateDirectoryA((path_ + "\\" + relative).c_str(), nullptr);
  Changed(relative);
}

void GameFolder::AddFile(const std::string& relative, const std::string& content) const {
  const size_t cut = relative.find_last_of('\\');
  if (cut != std::string::npos) AddFolder(relative.substr(0, cut));
  // CREATE_ALWAYS replaces any existing content. When the file can't be opened, nothing is written
  // and the watcher is not told.
  HANDLE file = CreateFileA((path_ + "\\" + relative).c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
  Changed(relative);
}

void GameFolder::Remove(const std::string& relative) const {
  Erase(path_ + "\\" + relative);
  Changed(relative);
}

std::vector<std::string> GameFolder::Listing() const {
  std::vector<std::string> listing;
  // Names only, without contents, sorted.
  ListTree(path_, "", false, listing);
  std::sort(listing.begin(), listing.end());
  return listing;
}

// One level at a time: a 32-bit program that makes two new levels at once below WOW6432Node gets
// them from Wine one WOW6432Node deeper, where no open finds them.
InstallSourceEntry::InstallSourceEntry(const std::string& value, DWORD type) {
  HKEY parent = nullptr, key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, facts::kUninstallParent.c_str(), 0, nullptr, 0,
                      KEY_CREATE_SUB_KEY, nullptr, &parent, nullptr) != ERROR_SUCCESS)
    return;
  // Made one level below the parent (see above). The value is written with its terminating NUL,
  // and written_ is true only if that write succeeded.
  if (RegCreateKeyExA(parent, facts::kGameEntry.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) == ERROR_SUCCESS) {
    written_ = RegSetValueExA(key, "InstallSource", 0, type,
                              reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    RegCloseKey(key);
  }
  RegCloseKey(parent);
}

InstallSourceEntry::~InstallSourceEntry() {
  // Only the value is removed; the keys themselves stay.
  RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, facts::kUninstallKey.c_str(), "InstallSource");
}

NamedSleeper::NamedSleeper(const std::string& exeName)
    : folder_(FreshTempFolder("kestrova-sleeper-")), path_(folder_ + "\\" + exeName) {
  // An existing copy is overwritten. The process is started only when the copy succeeded.
  if (CopyFileA((DriverFolder() + "\\sleeper.exe").c_str(), path_.c_str(), FALSE))
    process_.emplace(path_);
  if (Watch().changedByTest) Watch().changedByTest(folder_);
}

NamedSleeper::~NamedSleeper() {
  // The sleeper is killed first, because the file of a running program can't be deleted.
  process_.reset();
  DeleteFileA(path_.c_str());
  RemoveDirectoryA(folder_.c_str());
  if (Watch().changedByTest) Watch().changedByTest(folder_);
}

AppTest::AppTest() {
  // The default layout: an uninstaller, Cross and a Cross111 backup, each with one file.
  game_.AddFile("英雄联盟卸载.exe");
  game_.AddFile("Cross\\a.dll");
  game_.AddFile("Cross111\\a.dll");
  entry_.emplace(game_.Path());
  EXPECT_TRUE(entry_->Written()) << "could not write InstallSource";
}

HWND AppTest::StartApp() {
  apps_.push_back(StartKestrova());
  const Process& app = apps_.back();
  if (!app.Started()) {
    ADD_FAILURE() << "could not start " << DriverFolder() << "\\Kestrova.exe";
    return nullptr;
  }
  HWND window = WaitForMainWindow(app);
  if (!window) {
    std::ostringstream seen;
    for (HWND w : VisibleWindowsOf(app.Id())) seen << " " << Describe(w);
    // A zero deadline only probes whether the process has already ended.
    const std::optional<DWORD> exitCode = app.WaitForExit(Millis{0});
    ADD_FAILURE() << "no visible main window within " << kStartDeadline.count() << " ms; process "
                  << (exitCode ? "ended with exit code " + std::to_string(*exitCode) : "running")
                  << "; its visible windows:"
                  << (seen.str().empty() ? " none" : seen.str());
  }
  return window;
}

bool IsOneName(const std::string& name) {
  // For example, "a." and "a " are not one name, and neither is "", nor anything holding a
  // backslash, a slash or a colon.
  if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
  // Stepping by characters of code page 936 keeps a trail byte of 0x5C inside a double-byte
  // character from being taken for a backslash.
  for (const char* c = name.c_str(); *c != '\0'; c = CharNextExA(936, c, 0)) {
    if (*c == '\\' || *c == '/' || *c == ':') return false;
  }
  return true;
}

std::string ReadWholeFile(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(unreadable)";
  std::string content;
  char buffer[4096];
  DWORD read = 0;
  // Reading stops at end of file (0 bytes read) or when a read fails.
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    content.append(buffer, read);
  CloseHandle(file);
  return content;
}

std::wstring Wide(const std::string& text) {
  // One byte never makes more than one UTF-16 unit, so text.size() is enough room. A failed
  // conversion returns 0, which leaves an empty result.
  std::wstring wide(text.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                  wide.data(), static_cast<int>(wide.size())));
  return wide;
}

std::wstring LongPath(const std::string& path) { return L"\\\\?\\" + Wide(path); }

void RemoveTree(const std::string& path) {
  const std::wstring longPath = LongPath(path);
  const DWORD attributes = GetFileAttributesW(longPath.c_str());
  // A path that does not exist is left alone.
  if (attributes != INVALID_FILE_ATTRIBUTES) RemoveLong(longPath, attributes);
}

std::vector<std::string> ContentsOf(const std::string& folder) {
  std::vector<std::string> contents;
  ListTree(folder, "", true, contents);
  std::sort(contents.begin(), contents.end());
  return contents;
}

}  // namespace e2e
