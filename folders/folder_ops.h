#pragma once
// Folder operations on full paths (code page 936 texts). Each answers a plain boolean and shows
// nothing; what a false answer means is the caller's business.

#include <string>

#include "folders/one_name.h"
#include "platform/files.h"

/// How a deletion that keeps another folder ended.
enum class TreeDeletion {
  kRemoved,      // the folder is gone
  kNotRemoved,   // it, or something in it, stays; or it was no folder
  kReachesKept,  // it is the folder to keep, or holds it: nothing was deleted
};

class FolderOps {
 public:
  explicit FolderOps(platform::FileSystem& fs) : fs_(fs) {}

  /// A file or a folder of that path exists.
  bool FileExists(const std::string& path);
  /// The path names an existing folder.
  bool IsDirectory(const std::string& path);
  /// The path names an existing folder without entries.
  bool IsDirectoryEmpty(const std::string& path);
  /// The path itself is a junction or a symbolic link (its own attributes; links above it are
  /// followed).
  bool IsLink(const std::string& path);
  /// Creates every missing folder along the path, the last component included. True when they
  /// all exist afterwards.
  bool MakeDirectoryPath(const std::string& path);
  /// Renames a file or folder; fails, changing nothing, when `to` exists.
  bool RenamePath(const std::string& from, const std::string& to);
  /// Removes the folder with everything in it, as far as it can. True exactly when the folder
  /// itself was removed. Refuses (false, nothing touched) the empty path and drive roots, however
  /// they are spelt ("C:\\", "C:/", "\", also after spaces), and a missing path or a file; works
  /// on the path exactly as given. Never descends through a link, the path itself included: a
  /// link is removed as a link. Every folder is held open while it is emptied, so another
  /// program can't swap it, or a folder above it, for a link meanwhile. Leaves an entry whose
  /// listed name is not one path component (the folder then stays and the answer is false).
  /// Goes no deeper than an ANSI path reaches, and lists each folder once.
  bool DeleteDirectoryTree(const std::string& path);
  /// DeleteDirectoryTree, but never the folder `keep` leads to (through any link) nor anything
  /// in it, compared by identity: when the folder to delete is that one or holds it, or `keep`
  /// leads nowhere that can be opened, nothing is deleted. An empty `keep` keeps nothing.
  TreeDeletion DeleteTreeKeeping(const std::string& path, const std::string& keep);
  /// Removes one empty folder (RemoveDirectoryA); a folder with entries is left alone. (On
  /// Windows a link goes as a link; callers ask IsLink first: a link is no empty folder.)
  bool RemoveEmptyDirectory(const std::string& path);

 private:

  platform::FileSystem& fs_;
};
