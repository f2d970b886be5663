/*
 * Gives the end-to-end tests their disk: fresh temp folders, whole-file reads and writes in ANSI
 * and wide forms, a recursive walk, and GameFolder, a game folder inside a fresh temp folder. One
 * walk template serves char and wchar_t: VisitEntry hands each entry to the callback, and Enter
 * lists a folder's entries back into VisitEntry. GameFolder tells the Watch hooks that are set of
 * each change, and after Make it erases through TheHost instead of RemoveTree.
 */
#include "tests/e2e/disk.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "folders/one_name.h"
#include "tests/e2e/watch.h"

namespace e2e {

namespace {

// The ANSI and the wide listing calls, and what each takes for one name.
HANDLE FindFirst(const std::string& pattern, WIN32_FIND_DATAA* found) {
  return FindFirstFileA(pattern.c_str(), found);
}
HANDLE FindFirst(const std::wstring& pattern, WIN32_FIND_DATAW* found) {
  return FindFirstFileW(pattern.c_str(), found);
}
BOOL FindNext(HANDLE find, WIN32_FIND_DATAA* found) { return FindNextFileA(find, found); }
BOOL FindNext(HANDLE find, WIN32_FIND_DATAW* found) { return FindNextFileW(find, found); }
// The narrow name is judged by IsOneName; the wide one only by holding no backslash or slash.
bool NamesOneEntry(const std::string& name) { return IsOneName(name); }
bool NamesOneEntry(const std::wstring& name) {
  return name.find_first_of(L"\\/") == std::wstring::npos;
}

// Picks the ANSI or the wide find record, so Enter can be one template for both.
template <typename Char>
using FindData =
    std::conditional_t<std::is_same_v<Char, char>, WIN32_FIND_DATAA, WIN32_FIND_DATAW>;

template <typename Char>
void Enter(const Found<Char>& folder, const Visit<Char>& visit);

template <typename Char>
void VisitEntry(const Found<Char>& found, const Visit<Char>& visit) {
  // The callback sees each entry, a folder before what it holds; a folder is entered only when the
  // callback returns true, it is no link, and it is named by one entry.
  if (visit(found) && found.IsFolder() && !found.IsLink() && found.oneName) Enter(found, visit);
}

// Visits what `folder` holds; its relative path is "" for the folder walked.
template <typename Char>
void Enter(const Found<Char>& folder, const Visit<Char>& visit) {
  using Text = std::basic_string<Char>;
  const Text separator(1, Char('\\'));
  FindData<Char> data;
  // For C:\g the pattern is C:\g\*, every entry of the folder.
  HANDLE find = FindFirst(folder.path + separator + Char('*'), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const Text name = data.cFileName;
    // Skips . and ..; a continue in a do-while still runs FindNext, so the listing moves on.
    if (name == Text(1, Char('.')) || name == Text(2, Char('.'))) continue;
    // Relatives start bare below the walked folder: Cross, then Cross\a.dll.
    VisitEntry(Found<Char>{folder.path + separator + name,
                           folder.relative.empty() ? name : folder.relative + separator + name,
                           data.dwFileAttributes, NamesOneEntry(name)},
               visit);
  } while (FindNext(find, &data));
  FindClose(find);
}

template <typename Char>
void WalkFromPath(const std::basic_string<Char>& path, const Visit<Char>& visit) {
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  if constexpr (std::is_same_v<Char, char>) attributes = GetFileAttributesA(path.c_str());
  else attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  // The name is what follows the last backslash, or the whole path when it has none, since npos
  // plus one wraps to 0.
  const auto name = path.substr(path.find_last_of(Char('\\')) + 1);
  VisitEntry(Found<Char>{path, name, attributes, NamesOneEntry(name)}, visit);
}

}  // namespace

// ---- Paths and files ----

std::string FreshTempFolder(const char* prefix) {
  // The process id and this counter make each call's folder new, e.g. kestrova-game-1234-1 then
  // kestrova-game-1234-2.
  static int counter = 0;
  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof temp, temp);
  std::string path = std::string(temp) + prefix + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(++counter);
  CreateDirectoryA(path.c_str(), nullptr);
  return path;
}

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string ReadAndClose(HANDLE file) {
  // A file that can't be opened reads as the text (unreadable), so a comparison of contents shows
  // it.
  if (file == INVALID_HANDLE_VALUE) return "(unreadable)";
  std::string content;
  char buffer[4096];
  DWORD read = 0;
  // Ends at end of file, where ReadFile succeeds with nothing read, or when a read fails.
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    content.append(buffer, read);
  CloseHandle(file);
  return content;
}

void WriteAndClose(HANDLE file, const std::string& content) {
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  return ReadAndClose(
      CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
}

std::string ReadWholeFile(const std::wstring& path) {
  return ReadAndClose(
      CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
}

void WriteWholeFile(const std::string& path, const std::string& content) {
  // Opened unshared; CREATE_ALWAYS makes the file or empties one that exists.
  WriteAndClose(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr),
                content);
}

void WriteWholeFile(const std::wstring& path, const std::string& content) {
  WriteAndClose(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr),
                content);
}

std::wstring Wide(const std::string& text) {
  // Each ANSI byte gives at most one wide character, so the byte count is room enough; the result
  // is cut to the count converted, and is empty when conversion fails.
  std::wstring wide(text.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                  wide.data(), static_cast<int>(wide.size())));
  return wide;
}

std::wstring LongPath(const std::wstring& path) { return L"\\\\?\\" + path; }
std::wstring LongPath(const std::string& path) { return LongPath(Wide(path)); }

// ---- Walking a tree ----

void WalkTree(const std::string& folder, const Visit<char>& visit) {
  // The walked folder itself is not visited, only what it holds.
  Enter(Found<char>{folder, "", FILE_ATTRIBUTE_DIRECTORY, true}, visit);
}
void WalkTree(const std::wstring& folder, const Visit<wchar_t>& visit) {
  Enter(Found<wchar_t>{folder, L"", FILE_ATTRIBUTE_DIRECTORY, true}, visit);
}
// Visits the path itself first, with its own name as relative; nothing when it doesn't exist.
void WalkFrom(const std::string& path, const Visit<char>& visit) { WalkFromPath(path, visit); }
void WalkFrom(const std::wstring& path, const Visit<wchar_t>& visit) {
  WalkFromPath(path, visit);
}

std::vector<std::string> ContentsOf(const std::string& folder) {
  std::vector<std::string> contents;
  WalkTree(folder, [&](const Found<char>& entry) {
    contents.push_back(entry.IsFolder() ? entry.relative + "\\"
                                        : entry.relative + "=" + ReadWholeFile(entry.path));
    return true;
  });
  std::sort(contents.begin(), contents.end());
  return contents;
}

// What goes, in the order walked, is removed last first: what a folder holds before the folder.
void RemoveTree(const std::string& path) {
  std::vector<std::pair<std::wstring, DWORD>> found;
  WalkFrom(LongPath(path), [&](const Found<wchar_t>& entry) {
    if (entry.oneName) found.emplace_back(entry.path, entry.attributes);
    return true;
  });
  for (auto entry = found.rbegin(); entry != found.rend(); ++entry) {
    const wchar_t* const name = entry->first.c_str();
    // Clearing the attributes first lets a read-only file or folder be removed.
    SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL);
    if (entry->second & FILE_ATTRIBUTE_DIRECTORY) RemoveDirectoryW(name);
    else DeleteFileW(name);
  }
}

// ---- The game folder ----

GameFolder::GameFolder() : root_(FreshTempFolder("kestrova-game-")), path_(root_ + "\\英雄联盟") {
  // The Watch hooks are optional; each is called only when set.
  CreateDirectoryA(path_.c_str(), nullptr);
  if (Watch().gameFolder) Watch().gameFolder(path_, true);
}

GameFolder::~GameFolder() {
  if (Watch().gameFolder) Watch().gameFolder(path_, false);
  Erase(root_);
}

// Under Wine what the host made can only be removed by the host: its RemoveDirectoryA on a link
// follows the link.
void GameFolder::Erase(const std::string& path) const {
  // made_ is set by Make and never cleared here, so after one Make every erase goes through the
  // host.
  if (made_) TheHost().RemoveTree(path);
  else RemoveTree(path);
}

CantDo GameFolder::Make(const std::vector<Shape>& shapes) {
  made_ = true;
  const CantDo cant = TheHost().Make(path_, shapes);
  // Each shape reports its first path part: a/b/c reports a, relative to the game folder.
  for (const Shape& shape : shapes) Changed(shape.path.substr(0, shape.path.find('/')));
  return cant;
}

void GameFolder::Changed(const std::string& relative) const {
  if (Watch().changedByTest) Watch().changedByTest(path_ + "\\" + relative);
}

void GameFolder::AddFolder(const std::string& relative) const {
  // Makes each parent in turn: a\b\c makes a, then a\b, then a\b\c below.
  for (size_t cut = relative.find('\\'); cut != std::string::npos;
       cut = relative.find('\\', cut + 1)) {
    CreateDirectoryA((path_ + "\\" + relative.substr(0, cut)).c_str(), nullptr);
  }
  CreateDirectoryA((path_ + "\\" + relative).c_str(), nullptr);
  Changed(relative);
}

void GameFolder::AddFile(const std::string& relative, const std::string& content) const {
  const size_t cut = relative.find_last_of('\\');
  // Parents are made first; a bare name goes straight into the game folder.
  if (cut != std::string::npos) AddFolder(relative.substr(0, cut));
  WriteWholeFile(path_ + "\\" + relative, content);
  Changed(relative);
}

void GameFolder::Remove(const std::string& relative) const {
  Erase(path_ + "\\" + relative);
  Changed(relative);
}

std::vector<std::string> GameFolder::Listing() const {
  std::vector<std::string> listing;
  WalkTree(path_, [&](const Found<char>& entry) {
    listing.push_back(entry.relative + (entry.IsFolder() ? "\\" : ""));
    return true;
  });
  // Sorted, with a trailing backslash on folders, so listings compare in any walk order.
  std::sort(listing.begin(), listing.end());
  return listing;
}

void AddEntries(const GameFolder& game, const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    const size_t equals = entry.find('=');
    // An entry without = names a folder and loses its last character, the trailing backslash;
    // Cross\a.dll=x writes x to that file.
    if (equals == std::string::npos) game.AddFolder(entry.substr(0, entry.size() - 1));
    else game.AddFile(entry.substr(0, equals), entry.substr(equals + 1));
  }
}

HeldOpen::HeldOpen(const std::string& path, DWORD share)
    : handle_(CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}

HeldOpen::~HeldOpen() {
  if (Held()) CloseHandle(handle_);
}

}  // namespace e2e
