// What a download folder can slip into the elevated Kestrova.exe: DLLs planted beside it, which
// it must never load, and a stack canary it could predict, which the loader must randomise. A
// relay trace of the real exe shows its first call limits the DLL search before OLE, any window
// or any DLL it loads.
//
// A DLL is planted as an attacker would, a marker DLL (planted.dll) copied beside a copy of the
// program under a system DLL's name. Wine prefers its own builtin DLLs, so the tests tell it to
// look for native ones first (as WINEDLLOVERRIDES "<name>=n,b" does), in the exe's folder before
// the system folder, as Windows does for every DLL that is not a KnownDLL. Wine loads some DLLs
// before the program's first instruction (version, shcore, imm32: its own DLLs import them),
// which no call of the program can reach. These tests plant two it loads later: uxtheme, which
// Wine's user32 loads with the first window, and shell32, which the program loads for the folder
// dialog. Left out: msimg32, a delayed import of Wine's own uxtheme. Wine 8 resolves delayed
// imports with the search path the process started with (LdrLoadDll without a path), whatever
// SetDefaultDllDirectories said, so a planted msimg32 is loaded under Wine; Windows resolves
// them with the default DLL directories the program set.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/app_test.h"
#include "tests/e2e/disk.h"
#include "tests/e2e/folder_dialog.h"
#include "tests/e2e/notices.h"
#include "tests/e2e/processes.h"
#include "tests/e2e/screen.h"
#include "tests/shared_facts.h"

namespace e2e {
namespace {

std::string Lower(std::string text) {
  CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

std::string WindowsFolder() {
  char folder[MAX_PATH] = {};
  return std::string(folder, GetWindowsDirectoryA(folder, MAX_PATH));
}

bool IsIn(const std::string& path, const std::string& folder) {
  return Lower(path).rfind(Lower(folder + "\\"), 0) == 0;
}

// A download folder: a fresh temporary folder holding copies of programs and planted DLLs, all
// of it removed when the object goes (it has no sub-folders).
class DownloadFolder {
 public:
  DownloadFolder() : path_(FreshTempFolder("Downloads-")) {}
  ~DownloadFolder() { RemoveTree(path_); }
  DownloadFolder(const DownloadFolder&) = delete;
  DownloadFolder& operator=(const DownloadFolder&) = delete;

  const std::string& Path() const { return path_; }
  /// Copies a file built beside the driver in under `name`; the copy's full path.
  std::string Add(const std::string& built, const std::string& name) const {
    const std::string copy = path_ + "\\" + name;
    EXPECT_TRUE(CopyFileA((DriverFolder() + "\\" + built).c_str(), copy.c_str(), FALSE)) << name;
    return copy;
  }
  /// Plants the marker DLL under each name.
  void Plant(std::initializer_list<const char*> names) const {
    for (const char* name : names) Add("planted.dll", name);
  }
  /// The planted DLLs whose code ran: their ".ran" marks.
  std::vector<std::string> PlantedCodeThatRan() const {
    static const std::string kMark = ".ran";
    std::vector<std::string> ran;
    WalkTree(path_, [&](const Found<char>& entry) {
      const std::string& name = entry.relative;
      const bool marked = name.size() > kMark.size() &&
                          name.compare(name.size() - kMark.size(), kMark.size(), kMark) == 0;
      if (marked) ran.push_back(name);
      return false;
    });
    return ran;
  }

 private:
  std::string path_;
};

// Wine's loader looks for native copies of these DLLs first, beside the program, in the programs
// of this file name started while the object lives. A WINEDLLOVERRIDES set here would not reach
// them: Wine reads it from the Unix environment a process starts with, which a Windows program
// does not hand down; the per-program registry key has the same effect.
class PreferPlantedDlls {
 public:
  PreferPlantedDlls(const std::string& exeName, std::initializer_list<const char*> names)
      : key_("Software\\Wine\\AppDefaults\\" + exeName) {
    HKEY overrides = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, (key_ + "\\DllOverrides").c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &overrides, nullptr) != ERROR_SUCCESS) {
      ADD_FAILURE() << "could not write the DLL overrides of " << exeName;
      return;
    }
    static const char kNativeFirst[] = "native,builtin";
    for (const char* name : names)
      RegSetValueExA(overrides, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(kNativeFirst),
                     sizeof kNativeFirst);
    RegCloseKey(overrides);
  }
  ~PreferPlantedDlls() {
    RegDeleteKeyA(HKEY_CURRENT_USER, (key_ + "\\DllOverrides").c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, key_.c_str());
  }
  PreferPlantedDlls(const PreferPlantedDlls&) = delete;
  PreferPlantedDlls& operator=(const PreferPlantedDlls&) = delete;

 private:
  std::string key_;
};

// The files of the modules loaded in process `pid` now.
std::vector<std::string> ModulesOf(DWORD pid) {
  std::vector<std::string> files;
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) return files;
  HMODULE modules[512];
  DWORD bytes = 0;
  if (EnumProcessModules(process, modules, sizeof modules, &bytes)) {
    for (DWORD i = 0; i < std::min<DWORD>(bytes / sizeof(HMODULE), 512); ++i) {
      char file[MAX_PATH] = {};
      if (GetModuleFileNameExA(process, modules[i], file, MAX_PATH)) files.emplace_back(file);
    }
  }
  CloseHandle(process);
  return files;
}

// Proves the planting works, so that the tests below can fail: a program that loads a DLL by name
// without Kestrova's first start-up step loads the copy planted beside it, and its code runs; with
// the step, the same program in the same folder loads the system folder's copy.
TEST(PlantedDlls, StartUpStepIsWhatKeepsThemOut) {
  const struct {
    const char* step;
    DWORD exitCode;  // 0: the system folder's copy, 1: another
    bool plantedCodeRan;
  } kCases[] = {{"as-is", 1, true}, {"system-folder-only", 0, false}};
  const PreferPlantedDlls nativeFirst("dll_probe.exe", {"uxtheme"});
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.step);
    DownloadFolder downloads;
    const std::string probe = downloads.Add("dll_probe.exe", "dll_probe.exe");
    downloads.Plant({"uxtheme.dll"});
    EXPECT_EQ(RunToEnd("\"" + probe + "\" " + c.step + " uxtheme.dll"), c.exitCode);
    EXPECT_EQ(downloads.PlantedCodeThatRan().size(), c.plantedCodeRan ? 1u : 0u);
  }
}

// Proves the real Kestrova.exe, started from a download folder where DLLs it loads after
// start-up were planted, loads them from the Windows folder: through its first window and the
// folder dialog (the path that loads the most), none of the planted code runs and no module of
// the process lies in the download folder but the exe.
class PlantedDllsBesideKestrova : public AppTest {};

TEST_F(PlantedDllsBesideKestrova, NoneIsLoadedThroughTheWindowAndTheFolderDialog) {
  DownloadFolder downloads;
  const std::string exe = downloads.Add("Kestrova.exe", "Kestrova.exe");
  downloads.Plant({"uxtheme.dll", "shell32.dll"});
  const PreferPlantedDlls nativeFirst("Kestrova.exe", {"uxtheme", "shell32"});
  entry_.reset();  // no uninstall entry: the folder dialog opens

  apps_.emplace_back(exe);
  const Process& app = apps_.back();
  HWND dialog = WaitForFolderDialog(app.Id());
  ASSERT_TRUE(dialog) << "no folder dialog";
  ASSERT_TRUE(SelectFolder(dialog, game_.Path()));
  AnswerNotice(dialog, IDOK);
  HWND main = WaitForMainWindow(app);
  ASSERT_TRUE(main) << "no main window after the folder dialog";

  const std::vector<std::string> modules = ModulesOf(app.Id());
  ASSERT_FALSE(modules.empty());
  std::set<std::string> plantedNamesLoaded;
  for (const std::string& module : modules) {
    if (Lower(module) == Lower(exe)) continue;
    EXPECT_FALSE(IsIn(module, downloads.Path())) << module << " came from the download folder";
    EXPECT_TRUE(IsIn(module, WindowsFolder())) << module;
    const std::string name = Lower(module.substr(module.rfind('\\') + 1));
    if (name == "uxtheme.dll" || name == "shell32.dll") plantedNamesLoaded.insert(name);
  }
  EXPECT_EQ(plantedNamesLoaded.size(), 2u) << "a DLL of a planted name was never loaded: the "
                                              "test proved nothing about it";
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.WaitForExit(), 0u);
  EXPECT_EQ(downloads.PlantedCodeThatRan(), std::vector<std::string>{});
}

// ---- The start-up trace ----

// The calls a relay trace of the program records: the search step, and everything that loads a
// DLL, starts OLE or makes a window. Wine reads the list when a process starts.
constexpr char kTracedCalls[] =
    "KERNEL32.SetDefaultDllDirectories;KERNEL32.SetDllDirectoryA;"
    "KERNEL32.LoadLibraryA;KERNEL32.LoadLibraryW;KERNEL32.LoadLibraryExA;KERNEL32.LoadLibraryExW;"
    "kernelbase.LoadLibraryA;kernelbase.LoadLibraryW;kernelbase.LoadLibraryExA;"
    "kernelbase.LoadLibraryExW;ole32.OleInitialize;user32.CreateWindowExA;user32.CreateWindowExW;"
    "user32.RegisterClassA;user32.RegisterClassW;user32.RegisterClassExA;user32.RegisterClassExW;"
    "user32.MessageBoxA;user32.MessageBoxW";

// Wine's relay trace records only the calls of kTracedCalls while the object lives.
class TracedCalls {
 public:
  TracedCalls() {
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_,
                        nullptr) == ERROR_SUCCESS)
      RegSetValueExA(key_, "RelayInclude", 0, REG_SZ, reinterpret_cast<const BYTE*>(kTracedCalls),
                     sizeof kTracedCalls);
  }
  ~TracedCalls() {
    if (!key_) return;
    RegDeleteValueA(key_, "RelayInclude");
    RegCloseKey(key_);
  }
  TracedCalls(const TracedCalls&) = delete;
  TracedCalls& operator=(const TracedCalls&) = delete;

 private:
  static constexpr char kKey[] = "Software\\Wine\\Debug";
  HKEY key_ = nullptr;
};

std::set<DWORD> KestrovaProcesses() {
  std::set<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    if (lstrcmpiA(entry.szExeFile, "Kestrova.exe") == 0) ids.insert(entry.th32ProcessID);
  CloseHandle(snapshot);
  return ids;
}

// One line of the trace: what it records, and the DLL file for a line of a DLL loaded.
struct TraceLine {
  std::string text;
  bool IsCall(const char* function) const {
    return text.find(":Call ") != std::string::npos &&
           text.find(std::string(".") + function) != std::string::npos;
  }
  std::string LoadedDll() const {  // 'Loaded L"C:\\windows\\system32\\x.dll" at ...'
    const size_t at = text.find("trace:loaddll:build_module Loaded L\"");
    if (at == std::string::npos) return "";
    const size_t start = text.find('"', at) + 1;
    std::string file = text.substr(start, text.find('"', start) - start);
    for (size_t bs = file.find("\\\\"); bs != std::string::npos; bs = file.find("\\\\", bs + 1))
      file.erase(bs, 1);
    return file;
  }
};

std::vector<TraceLine> LinesOf(const std::string& text) {
  std::vector<TraceLine> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back({line});
  return lines;
}

// Proves on Wine's relay trace of the real exe, started from a download folder and taken through
// the folder dialog to its window: its first call after the entry point is
// SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32); before it, from the entry point on, no
// DLL is loaded, OLE is not started and no window or window class exists; every DLL loaded after
// it comes from the Windows folder. The DLLs Wine loads before the entry point are out of any
// call's reach (docs/security.md lists both sets). The property "loaded_later" of the result
// names the DLLs loaded after the step.
class StartUpTrace : public AppTest {};

TEST_F(StartUpTrace, SearchIsLimitedBeforeOleAnyWindowAndAnyDll) {
  DownloadFolder downloads;
  downloads.Add("Kestrova.exe", "Kestrova.exe");
  const TracedCalls traced;
  entry_.reset();  // no uninstall entry: the folder dialog opens, which loads the most
  const std::set<DWORD> before = KestrovaProcesses();
  // The trace goes to the program's standard error, which only a Unix parent can redirect.
  if (!RunUnixScript("(WINEDEBUG=+relay,+loaddll wine Kestrova.exe 2>trace.txt &)",
                     downloads.Path()))
    GTEST_SKIP() << "needs Wine: its relay trace";

  DWORD pid = 0;
  ASSERT_TRUE(WaitUntil([&] {
    for (DWORD id : KestrovaProcesses())
      if (!before.count(id)) pid = id;
    return pid != 0;
  })) << "the traced Kestrova never started";
  // Not a child of the driver: ended here if a failed check leaves it running, or the copies of
  // the next tests would find its instance event and end at once.
  const std::unique_ptr<void, void (*)(HANDLE)> process(
      OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid), [](HANDLE running) {
        if (WaitForSingleObject(running, 0) == WAIT_TIMEOUT) TerminateProcess(running, 1);
        CloseHandle(running);
      });
  ASSERT_TRUE(process);
  HWND dialog = WaitForFolderDialog(pid, Millis{20000});
  ASSERT_TRUE(dialog) << "no folder dialog";
  ASSERT_TRUE(SelectFolder(dialog, game_.Path()));
  AnswerNotice(dialog, IDOK);
  HWND main = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    for (HWND window : VisibleWindowsOf(pid))
      if (TextOf(window) == facts::kWindowCaption) main = window;
    return main != nullptr;
  })) << "no main window";
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(process.get(), static_cast<DWORD>(kDeadline.count())),
            WAIT_OBJECT_0);

  const std::vector<TraceLine> lines = LinesOf(ReadWholeFile(downloads.Path() + "\\trace.txt"));
  const auto entry = std::find_if(lines.begin(), lines.end(), [](const TraceLine& line) {
    return line.text.find(":Starting thread proc ") != std::string::npos;
  });
  const auto step = std::find_if(entry, lines.end(), [](const TraceLine& line) {
    return line.IsCall("SetDefaultDllDirectories(00000800)");
  });
  ASSERT_NE(entry, lines.end()) << "no entry point in the trace of " << lines.size() << " lines";
  ASSERT_NE(step, lines.end()) << "no SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)";
  for (auto line = entry; line != step; ++line) {
    EXPECT_EQ(line->LoadedDll(), "") << "loaded before the step";
    for (const char* call : {"LoadLibrary", "OleInitialize", "CreateWindowEx", "RegisterClass",
                             "MessageBox"})
      EXPECT_FALSE(line->IsCall(call)) << "before the step: " << line->text;
    EXPECT_EQ(line->text.find("Call window proc"), std::string::npos) << line->text;
  }
  bool oleAfter = false, windowAfter = false;
  std::string loadedLater;
  for (auto line = step + 1; line != lines.end(); ++line) {
    oleAfter = oleAfter || line->IsCall("OleInitialize(");
    windowAfter = windowAfter || line->IsCall("CreateWindowExA(");
    const std::string dll = line->LoadedDll();
    if (dll.empty()) continue;
    EXPECT_TRUE(IsIn(dll, WindowsFolder())) << dll;
    loadedLater += (loadedLater.empty() ? "" : " ") + dll.substr(dll.rfind('\\') + 1);
  }
  EXPECT_TRUE(oleAfter);
  EXPECT_TRUE(windowAfter);
  EXPECT_NE(loadedLater.find("shell32.dll"), std::string::npos) << "the dialog's DLL: " << loadedLater;
  RecordProperty("loaded_later", loadedLater);
}

// ---- The stack canary ----

// Proves the loader put a random stack canary in place of the default the file carries (see
// ExecutableHardening in the Windows-side tests): read from two running copies, one after the
// other, it is neither the default nor the same twice.
class StackCanary : public AppTest {};

TEST_F(StackCanary, LoaderRandomisesIt) {
  std::vector<DWORD> canaries;
  for (int start = 0; start < 2; ++start) {
    HWND main = StartApp();
    ASSERT_TRUE(main);
    const DWORD pid = apps_.back().Id();
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    ASSERT_TRUE(process);
    HMODULE exe = nullptr;
    DWORD bytes = 0;
    ASSERT_TRUE(EnumProcessModules(process, &exe, sizeof exe, &bytes));  // the exe comes first
    const auto base = reinterpret_cast<const char*>(exe);
    const auto read = [&](const void* at, void* into, size_t size) {
      return ReadProcessMemory(process, at, into, size, nullptr) != FALSE;
    };
    IMAGE_DOS_HEADER dos{};
    IMAGE_NT_HEADERS32 nt{};
    IMAGE_LOAD_CONFIG_DIRECTORY32 config{};
    DWORD canary = 0;
    ASSERT_TRUE(read(base, &dos, sizeof dos));
    ASSERT_TRUE(read(base + dos.e_lfanew, &nt, sizeof nt));
    const DWORD configRva =
        nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG].VirtualAddress;
    ASSERT_NE(configRva, 0u);
    ASSERT_TRUE(read(base + configRva, &config, sizeof config));
    ASSERT_TRUE(read(reinterpret_cast<const void*>(config.SecurityCookie), &canary, sizeof canary));
    CloseHandle(process);
    EXPECT_NE(canary, 0xBB40E64Eu) << "the default: the loader left it";
    canaries.push_back(canary);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(apps_.back().WaitForExit(), 0u);
  }
  EXPECT_NE(canaries[0], canaries[1]);
}

}  // namespace
}  // namespace e2e
