// Where Kestrova's DLLs come from: the start-up step that limits the search to the system folder,
// and the loading of dbghelp and shell32, on this Windows and on one that plays Windows 7 without
// update KB2533623 (no SetDefaultDllDirectories, LOAD_LIBRARY_SEARCH_SYSTEM32 refused).

#include "platform/win32/dll_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the loader calls of a test were asked, and how they answer.
struct Recorded {
  std::vector<std::string> calls;
  bool setDefaultSucceeds = true;
  bool refusesSearchFlags = false;
  bool systemDirectoryFails = false;
};
Recorded recorded;

BOOL WINAPI RecordSetDefault(DWORD flags) {
  recorded.calls.push_back("SetDefaultDllDirectories " + std::to_string(flags));
  return recorded.setDefaultSucceeds;
}

BOOL WINAPI RecordSetDllDirectory(LPCSTR folder) {
  recorded.calls.push_back("SetDllDirectoryA \"" + std::string(folder) + "\"");
  return TRUE;
}

// The real LoadLibraryExA, except that an older Windows refuses the LOAD_LIBRARY_SEARCH_ flags.
HMODULE WINAPI RecordLoad(LPCSTR name, HANDLE file, DWORD flags) {
  recorded.calls.push_back("LoadLibraryExA " + std::string(name) + " " + std::to_string(flags));
  constexpr DWORD kSearchFlags = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR |
                                 LOAD_LIBRARY_SEARCH_APPLICATION_DIR |
                                 LOAD_LIBRARY_SEARCH_USER_DIRS | LOAD_LIBRARY_SEARCH_SYSTEM32 |
                                 LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
  if (recorded.refusesSearchFlags && (flags & kSearchFlags) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return LoadLibraryExA(name, file, flags);
}

UINT WINAPI RecordSystemDirectory(LPSTR buffer, UINT size) {
  return recorded.systemDirectoryFails ? 0 : GetSystemDirectoryA(buffer, size);
}

platform::LoaderCalls RecordingCalls(bool hasSetDefault) {
  return {hasSetDefault ? RecordSetDefault : nullptr, RecordSetDllDirectory, RecordLoad,
          RecordSystemDirectory};
}

std::string SystemFolder() {
  char folder[MAX_PATH] = {};
  return std::string(folder, GetSystemDirectoryA(folder, MAX_PATH));
}

std::string FileOf(HMODULE module) {
  char path[MAX_PATH] = {};
  return std::string(path, GetModuleFileNameA(module, path, MAX_PATH));
}

bool SamePath(const std::string& a, const std::string& b) {
  return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

class DllSearch : public ::testing::Test {
 protected:
  void SetUp() override { recorded = {}; }
};

// Proves the start-up step asks for the system folder only where Windows can, and where it can't
// (the call missing or failing) still takes the current folder out of the search.
TEST_F(DllSearch, StartUpStepFallsBackWhereSystemFolderOnlyIsMissing) {
  const struct {
    const char* name;
    bool hasSetDefault;
    bool setDefaultSucceeds;
    std::vector<std::string> calls;
  } kCases[] = {
      {"Windows 8 and later, or 7 with KB2533623", true, true, {"SetDefaultDllDirectories 2048"}},
      {"the call fails", true, false,
       {"SetDefaultDllDirectories 2048", "SetDllDirectoryA \"\""}},
      {"Windows 7 without KB2533623", false, true, {"SetDllDirectoryA \"\""}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    recorded = {};
    recorded.setDefaultSucceeds = c.setDefaultSucceeds;
    platform::SearchDllsInSystemFolderOnly(RecordingCalls(c.hasSetDefault));
    EXPECT_EQ(recorded.calls, c.calls);
  }
}

// Proves this Windows' calls are the ones the step uses: SetDefaultDllDirectories is found (Wine
// and every supported Windows with its updates have it) and the loader functions are the real ones.
TEST_F(DllSearch, SystemCallsAreThisWindowsOwn) {
  const platform::LoaderCalls calls = platform::SystemLoaderCalls();
  EXPECT_NE(calls.setDefaultDllDirectories, nullptr);
  EXPECT_EQ(calls.loadLibraryEx, &LoadLibraryExA);
  EXPECT_EQ(calls.getSystemDirectory, &GetSystemDirectoryA);
}

// Proves dbghelp and shell32 come from the system folder both where Windows takes
// LOAD_LIBRARY_SEARCH_SYSTEM32 and where it refuses the flag: there by their full path.
TEST_F(DllSearch, SystemDllsComeFromTheSystemFolderWithOrWithoutTheSearchFlag) {
  for (const char* name : {"dbghelp.dll", "shell32.dll"}) {
    for (const bool refused : {false, true}) {
      SCOPED_TRACE(std::string(name) + (refused ? ", flag refused" : ", flag taken"));
      recorded = {};
      recorded.refusesSearchFlags = refused;
      HMODULE module = platform::LoadSystemDll(name, RecordingCalls(true));
      ASSERT_NE(module, nullptr);
      EXPECT_TRUE(SamePath(FileOf(module), SystemFolder() + "\\" + name)) << FileOf(module);
      std::vector<std::string> expected = {"LoadLibraryExA " + std::string(name) + " 2048"};
      if (refused) expected.push_back("LoadLibraryExA " + SystemFolder() + "\\" + name + " 8");
      EXPECT_EQ(recorded.calls, expected);
      FreeLibrary(module);
    }
  }
}

// Proves a refused flag never turns into a search by bare name: without the system folder's
// name nothing is loaded.
TEST_F(DllSearch, NothingIsLoadedWhenTheSystemFolderIsUnknown) {
  recorded.refusesSearchFlags = true;
  recorded.systemDirectoryFails = true;
  EXPECT_EQ(platform::LoadSystemDll("dbghelp.dll", RecordingCalls(true)), nullptr);
  EXPECT_EQ(recorded.calls, std::vector<std::string>{"LoadLibraryExA dbghelp.dll 2048"});
}

}  // namespace
