// Loads a DLL by name, as a system DLL loads one it needs, with or without Kestrova.exe's first
// start-up step before it:
//
//   dll_probe.exe system-folder-only|as-is NAME
//
// Exit code: 0 when the system folder's copy was loaded, 1 another copy, 2 none, 3 bad arguments.
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/win32/dll_search.h"

int main(int argc, char** argv) {
  if (argc != 3) return 3;
  if (std::strcmp(argv[1], "system-folder-only") == 0) {
    platform::SearchDllsInSystemFolderOnly();
  } else if (std::strcmp(argv[1], "as-is") != 0) {
    return 3;
  }
  HMODULE module = LoadLibraryA(argv[2]);
  if (!module) return 2;
  char loaded[MAX_PATH] = {}, system[MAX_PATH] = {};
  const std::string file(loaded, GetModuleFileNameA(module, loaded, MAX_PATH));
  const std::string expected =
      std::string(system, GetSystemDirectoryA(system, MAX_PATH)) + "\\" + argv[2];
  return lstrcmpiA(file.c_str(), expected.c_str()) == 0 ? 0 : 1;
}
