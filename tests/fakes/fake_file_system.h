#pragma once
// An in-memory file system that answers as Windows does for the cases the program relies on and
// records every call, so tests check both the answers and what was (not) done.
//
// A path is a key of exact bytes; a trailing backslash is ignored on lookup ("C:\g\" is "C:\g").
// AddFolder/AddFile create every missing folder above the path. A link (AddFolderLink,
// AddFileLink) carries FILE_ATTRIBUTE_REPARSE_POINT; a path that goes through a link reaches its
// target, as on Windows, while removing the link itself leaves the target alone. More than 31
// links on one path (a loop) reach nothing.
//
// Every entry has an identity of its own, kept when it is renamed. The program's handles follow
// their entry wherever it goes, and Windows' sharing rules hold: an entry open (by the program,
// or by another program: `held`) can't be deleted by name, nor opened for deletion again, and
// neither it nor any folder above it can be renamed. A test can act between any two calls as
// another program would (beforeCall, RenameAsOther, RemoveAsOther, the Add fixtures).

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"

class FakeFileSystem : public platform::FileSystem {
 public:
  static constexpr unsigned long kReadOnly = 0x01;
  static constexpr unsigned long kHidden = 0x02;
  static constexpr unsigned long kDirectory = platform::kFileAttributeDirectory;
  static constexpr unsigned long kArchive = 0x20;
  static constexpr unsigned long kReparsePoint = platform::kFileAttributeReparsePoint;

  // Every call in order: "PathFileExists p", "PathIsDirectory p", "PathIsDirectoryEmpty p",
  // "MakeSureDirectoryPathExists p", "MoveFileTo a -> b", "FindFiles pattern",
  // "DeleteOneFile p", "RemoveOneDirectory p", "GetPathAttributes p"; "OpenForListing p",
  // "OpenForDeletion p", "OpenForKeeping p", and for the handle so opened "ReadEntryInfo p",
  // "FinalPathOf p", "DeleteEntry p", "CloseEntry p", each with the path it was opened by.
  std::vector<std::string> calls;

  // Runs at the start of every call, before it is noted (so calls.size() calls have been made):
  // a test acts there as another program would.
  std::function<void()> beforeCall;

  // The entries each listing, open (but for keeping) and removal reached, by identity, whatever
  // name led there: "FindFiles", "Open", "Remove".
  struct Reach {
    std::string what;
    unsigned long long id;
  };
  std::vector<Reach> reached;

  // Failures a test can switch on.
  bool failMove = false;          // MoveFileTo answers false, nothing moves
  bool dbghelpMissing = false;    // MakeSureDirectoryPathExists answers 0, nothing is made
  std::set<std::string> failRemove;  // DeleteOneFile/RemoveOneDirectory/DeleteEntry on these
                                     // paths fail (a file held open, a folder in use)
  std::set<std::string> failFind;    // FindFiles on these patterns fails (FindFirstFileA)
  // Files and folders another program holds open, reading and writing shared but not deletion:
  // deleting one fails, and so does renaming it or any folder above it (Windows refuses both).
  std::set<std::string> held;

  // Fixtures; each new entry gets a new identity.
  void AddFolder(const std::string& path, unsigned long attributes = kDirectory);
  void AddFile(const std::string& path, unsigned long attributes = kArchive);
  void AddFolderLink(const std::string& path, const std::string& target);
  void AddFileLink(const std::string& path, const std::string& target);

  // Another program at work: true when Windows lets it. Nothing is noted in `calls`.
  bool RenameAsOther(const std::string& from, const std::string& to);
  bool RemoveAsOther(const std::string& path);  // a file, a link, or an empty folder

  bool Exists(const std::string& path) const;
  bool IsFolder(const std::string& path) const;
  // The path's last component is a link (AddFolderLink, AddFileLink).
  bool IsLink(const std::string& path) const;
  // Every path at or below `root` (all paths when empty), sorted; folders end in "\".
  std::vector<std::string> ListTree(const std::string& root = "") const;
  // The identity of every path at or below `root` (all when empty); folders without "\".
  std::map<std::string, unsigned long long> Identities(const std::string& root = "") const;
  // The calls whose text starts with `prefix`, e.g. "DeleteOneFile".
  std::vector<std::string> CallsOf(const std::string& prefix) const;
  // Handles the program has open now.
  size_t OpenHandles() const { return handles_.size(); }

  // platform::FileSystem
  int PathFileExists(const std::string& path) override;
  unsigned PathIsDirectory(const std::string& path) override;
  int PathIsDirectoryEmpty(const std::string& path) override;
  int MakeSureDirectoryPathExists(const std::string& path) override;
  bool MoveFileTo(const std::string& from, const std::string& to) override;
  bool FindFiles(const std::string& pattern, std::vector<platform::FoundEntry>* entries) override;
  bool DeleteOneFile(const std::string& path) override;
  bool RemoveOneDirectory(const std::string& path) override;
  unsigned long GetPathAttributes(const std::string& path) override;
  platform::EntryHandle OpenEntry(const std::string& path, platform::OpenFor purpose) override;
  bool ReadEntryInfo(platform::EntryHandle entry, platform::EntryInfo* info) override;
  std::string FinalPathOf(platform::EntryHandle entry) override;
  bool DeleteEntry(platform::EntryHandle entry) override;
  void CloseEntry(platform::EntryHandle entry) override;

 private:
  struct Node {
    unsigned long attributes;
    std::string linkTarget;  // empty unless a link
    unsigned long long id;
    bool IsFolder() const { return (attributes & kDirectory) != 0; }
    bool IsLink() const { return !linkTarget.empty(); }
  };
  struct Handle {
    unsigned long long id;  // of the node it was opened on
    platform::OpenFor purpose;
    std::string openedBy;   // the path, for the call notes
  };

  void Note(std::string call);
  const Node* Find(const std::string& key) const;
  std::string Walk(const std::string& path, bool followLast) const;
  std::string Resolve(const std::string& path) const { return Walk(path, false); }
  std::string KeyOfId(unsigned long long id) const;
  std::vector<std::string> ChildrenOf(const std::string& key) const;
  void AddNode(const std::string& key, unsigned long attributes, const std::string& target);
  void AddParents(const std::string& key);
  bool IsOpen(const std::string& key) const;
  bool HasOpenBelow(const std::string& key) const;
  bool OpenForDeletionNow(unsigned long long id) const;
  bool Move(const std::string& from, const std::string& to);
  bool RemoveUnlessOpen(const std::string& key, bool folder, bool byProgram);
  const Handle* HandleOf(platform::EntryHandle entry) const;

  std::map<std::string, Node> nodes_;
  std::map<platform::EntryHandle, Handle> handles_;
  unsigned long long lastId_ = 0;
  platform::EntryHandle lastHandle_ = platform::kNoEntry;
};
