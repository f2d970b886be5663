#pragma once
// Where the program's DLLs come from. Kestrova runs as administrator, started from a download
// folder that anything else downloaded may have written to, and that folder is also its current
// folder: a DLL there must never be loaded in place of a system one.

#include <windows.h>

namespace platform {

/// The loader calls behind the DLL search: this Windows' own, or a test's that plays an older
/// Windows.
struct LoaderCalls {
  BOOL(WINAPI* setDefaultDllDirectories)(DWORD);  // null where Windows lacks it
  BOOL(WINAPI* setDllDirectory)(LPCSTR);
  HMODULE(WINAPI* loadLibraryEx)(LPCSTR, HANDLE, DWORD);
  UINT(WINAPI* getSystemDirectory)(LPSTR, UINT);
};

/// This Windows' calls; SetDefaultDllDirectories looked up by name, so the exe still starts
/// where it is missing (Windows 7 without update KB2533623).
LoaderCalls SystemLoaderCalls();

/// From here on a DLL loaded by name, and every DLL that one loads, comes from the system folder
/// only: SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32). Where that call is missing or
/// fails, SetDllDirectoryA(""), which at least takes the current folder out of the search.
/// Nothing is reported either way.
void SearchDllsInSystemFolderOnly(const LoaderCalls& calls = SystemLoaderCalls());

/// Loads the system folder's DLL of that name, or answers null: LoadLibraryExA with
/// LOAD_LIBRARY_SEARCH_SYSTEM32, or, where Windows refuses that flag (Windows 7 without
/// KB2533623), by its full path in the folder GetSystemDirectoryA names.
HMODULE LoadSystemDll(const char* name, const LoaderCalls& calls = SystemLoaderCalls());

}  // namespace platform
