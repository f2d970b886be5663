// The DLL search of an elevated program started from a download folder: the system folder only.

#include "platform/win32/dll_search.h"

#include <string>

namespace platform {

LoaderCalls SystemLoaderCalls() {
  // Through void(*)() so the compiler accepts the change of function type.
  FARPROC found = GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
  return {reinterpret_cast<BOOL(WINAPI*)(DWORD)>(reinterpret_cast<void (*)()>(found)),
          SetDllDirectoryA, LoadLibraryExA, GetSystemDirectoryA};
}

void SearchDllsInSystemFolderOnly(const LoaderCalls& calls) {
  if (calls.setDefaultDllDirectories &&
      calls.setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
    return;
  calls.setDllDirectory("");
}

HMODULE LoadSystemDll(const char* name, const LoaderCalls& calls) {
  if (HMODULE module = calls.loadLibraryEx(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
    return module;
  // Whatever the reason of the refusal, the second try names the system folder's file too, and
  // its dependencies are looked for beside it first.
  char folder[MAX_PATH] = {};
  const UINT length = calls.getSystemDirectory(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::string path = std::string(folder, length) + "\\" + name;
  return calls.loadLibraryEx(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace platform
