#pragma once
// Files and folders in the end-to-end tests: the one walker every tree listing and removal goes
// through, the game folder a case works on, and the handles another program holds.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/host.h"

namespace e2e {

// ---- Paths and files ----

/// A fresh folder in the temporary folder, named `prefix` with a number no other of this run
/// has.
std::string FreshTempFolder(const char* prefix);
/// The whole file's bytes; "(unreadable)" when it can't be opened.
std::string ReadWholeFile(const std::string& path);
std::string ReadWholeFile(const std::wstring& path);
/// Writes `content` as the whole file, made anew; nothing when it can't be made.
void WriteWholeFile(const std::string& path, const std::string& content);
void WriteWholeFile(const std::wstring& path, const std::string& content);
/// A text of the system code page (936, the program's) in UTF-16.
std::wstring Wide(const std::string& text);
/// A full path as the wide calls take it past MAX_PATH and with any name: "\\?\" before it.
std::wstring LongPath(const std::wstring& path);
std::wstring LongPath(const std::string& path);

// ---- Walking a tree ----

/// One entry a walk finds.
template <typename Char>
struct Found {
  std::basic_string<Char> path;      // full
  std::basic_string<Char> relative;  // below the folder walked: "a\\b.dll"
  DWORD attributes;                  // as listed: a link is known before anything opens it
  bool oneName;                      // joined to its folder, the name names this entry alone

  bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  bool IsLink() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};
/// Called with each entry found; answers whether to walk on into it, should it be a folder.
template <typename Char>
using Visit = std::function<bool(const Found<Char>&)>;

/// Visits everything below `folder`, each folder before what it holds, in the order the listing
/// gives. A folder is walked into only when `visit` asks for it, its name is one name and it is
/// no link: a link is never followed. A name the ANSI calls list is one name by the program's own
/// rule (IsOneName); the wide calls, through "\\?\", take any name that holds no separator (Wine
/// lists Linux names as they stand). "." and ".." are left out.
void WalkTree(const std::string& folder, const Visit<char>& visit);
void WalkTree(const std::wstring& folder, const Visit<wchar_t>& visit);
/// The same, starting with `path` itself (its relative path is its name); nothing when it is
/// missing.
void WalkFrom(const std::string& path, const Visit<char>& visit);
void WalkFrom(const std::wstring& path, const Visit<wchar_t>& visit);

/// Everything below `folder`, sorted: each folder as "relative\", each file as
/// "relative=content".
std::vector<std::string> ContentsOf(const std::string& folder);
/// Removes `path` with all it holds, through the wide calls, so that names ending in a dot or a
/// space and paths past MAX_PATH go too. A link is removed as a link, never followed; a listed
/// name that is no single name is left, and so are the folders above it.
void RemoveTree(const std::string& path);

// ---- The game folder ----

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

/// Adds `entries` below the game folder, in ContentsOf's notation: "x\\" makes a folder,
/// "x=content" a file.
void AddEntries(const GameFolder& game, const std::vector<std::string>& entries);

/// A handle another program holds on a file or folder (CreateFileA) until the object goes.
class HeldOpen {
 public:
  /// `share` is the FILE_SHARE_* mask; a folder is opened with FILE_FLAG_BACKUP_SEMANTICS.
  HeldOpen(const std::string& path, DWORD share);
  ~HeldOpen();
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace e2e
