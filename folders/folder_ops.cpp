#include "folders/folder_ops.h"

#include <set>
#include <vector>

namespace {

using platform::kFileAttributeDirectory;
using platform::kFileAttributeReparsePoint;
using platform::kInvalidFileAttributes;

// An ANSI path holds fewer than MAX_PATH characters and every level adds at least two ("\x"),
// so no folder the calls can reach lies deeper than this below the one being deleted. A listing
// can't make the deletion go further, whatever it holds.
constexpr int kMaxDepth = platform::kMaxPath;

// A drive's root however it is spelt ("C:", "C:\", "C:\\", "C:/", "C:\."), and the same without
// a drive ("\" is the current drive's root, "." the current folder): nothing but separators and
// dots after an optional drive. The first byte is not looked at, so any drive letter counts.
bool NamesARoot(const std::string& path) {
  const std::string::size_type start = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  return path.find_first_not_of("\\/.", start) == std::string::npos;
}

// An entry open through a handle while this lives. A handle names one entry whatever happens to
// names meanwhile, and none of these shares deletion: what it names can't be renamed or deleted
// by anyone else (nor, on NTFS, any folder above it).
class Opened {
 public:
  Opened(platform::FileSystem& fs, const std::string& path, platform::OpenFor purpose,
         bool open = true)
      : fs_(fs), handle_(open ? fs.OpenEntry(path, purpose) : platform::kNoEntry) {}
  ~Opened() { Close(); }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;

  explicit operator bool() const { return handle_ != platform::kNoEntry; }
  platform::EntryHandle handle() const { return handle_; }
  /// Its attributes and identity, and where it is with every link resolved.
  bool Read(platform::EntryInfo* info, std::string* where) const {
    if (!fs_.ReadEntryInfo(handle_, info)) return false;
    *where = fs_.FinalPathOf(handle_);
    return !where->empty();
  }
  void Close() {
    if (handle_ != platform::kNoEntry) fs_.CloseEntry(handle_);
    handle_ = platform::kNoEntry;
  }

 private:
  platform::FileSystem& fs_;
  platform::EntryHandle handle_;
};

bool IsLink(const platform::EntryInfo& info) {
  return (info.attributes & kFileAttributeReparsePoint) != 0;
}
bool IsFolder(const platform::EntryInfo& info) {
  return (info.attributes & kFileAttributeDirectory) != 0;
}

// One deletion. Each folder is held open from before it is listed until it is empty, and so is
// every folder above it up to the one given: none of them can be renamed, so the paths, built
// from where the handles say the folders are (no link on the way), lead into them and nowhere
// else. A link is told by its own handle and removed through a handle as a link. An entry is
// only ever deleted through a handle that says it is where it was listed: Wine opens a link as
// its target, which then is elsewhere.
class TreeDeleter {
 public:
  explicit TreeDeleter(platform::FileSystem& fs) : fs_(fs) {}

  /// What the deletion must keep, held open by the caller; false when it can't be read.
  bool Keep(const Opened& kept) {
    keeping_ = kept.Read(&kept_, &keptWhere_);
    return keeping_;
  }

  /// The path's own attributes first: Wine opens a link given as the folder as its target, and
  /// only the path tells it is one.
  TreeDeletion Delete(const std::string& path) {
    const unsigned long attributes = fs_.GetPathAttributes(path);
    if (attributes == kInvalidFileAttributes || (attributes & kFileAttributeDirectory) == 0)
      return TreeDeletion::kNotRemoved;  // a missing path or a file is no folder to remove
    std::string where;
    {
      Opened folder(fs_, path, platform::OpenFor::kListing);
      platform::EntryInfo info;
      if (!folder || !folder.Read(&info, &where)) return TreeDeletion::kNotRemoved;
      if (IsKept(info, where)) return TreeDeletion::kReachesKept;
      if (NamesARoot(where)) return TreeDeletion::kNotRemoved;
      if (!IsLink(info) && (attributes & kFileAttributeReparsePoint) != 0)
        return TreeDeletion::kNotRemoved;  // Wine: the handle is the link's target
      if (!IsLink(info)) Empty(where, kMaxDepth - 1);
    }
    if (metKept_) return TreeDeletion::kReachesKept;
    return RemoveAt(where) ? TreeDeletion::kRemoved : TreeDeletion::kNotRemoved;
  }

 private:
  // The folder to keep, or one that holds it.
  bool IsKept(const platform::EntryInfo& info, const std::string& where) const {
    return keeping_ && (info.SameEntry(kept_) || keptWhere_ == where ||
                        keptWhere_.compare(0, where.size() + 1, where + "\\") == 0);
  }

  // Lists the whole folder before deleting anything, then works depth first. Inner results are
  // not looked at: what can't be removed stays, and so do the folders above it. So does an entry
  // whose name is not one path component: joined, it would name something else. A name listed
  // twice is worked on once, so every path is listed at most once and the work grows with the
  // entries there are, never with the depth alone.
  void Empty(const std::string& folder, int levelsBelow) {
    std::vector<platform::FoundEntry> entries;
    fs_.FindFiles(folder + "\\*.*", &entries);  // a failed search leaves nothing to work on
    std::set<std::string> seen;
    for (const platform::FoundEntry& entry : entries) {
      if (!IsOneName(entry.name) || !seen.insert(entry.name).second) continue;  // "." and ".."
      const std::string path = folder + "\\" + entry.name;
      if ((entry.attributes & kFileAttributeDirectory) != 0) {
        RemoveFolder(path, levelsBelow);
      } else {
        RemoveAt(path);
      }
    }
  }

  // A folder as listed: held while it is emptied. A link is never listed, only removed. One that
  // another program holds without sharing deletion is emptied and stays.
  void RemoveFolder(const std::string& path, int levelsBelow) {
    {
      Opened folder(fs_, path, platform::OpenFor::kListing);
      platform::EntryInfo info;
      std::string where;
      if (folder) {
        if (!folder.Read(&info, &where) || where != path) return;
        if (IsKept(info, where)) {
          metKept_ = true;
          return;
        }
        if (IsFolder(info) && !IsLink(info) && levelsBelow > 0) Empty(path, levelsBelow - 1);
      }
    }
    RemoveAt(path);
  }

  // Deletes what is at `path` (no link on the way) when its handle says it is there: a file, a
  // link, an empty folder.
  bool RemoveAt(const std::string& path) {
    Opened entry(fs_, path, platform::OpenFor::kDeletion);
    return entry && fs_.FinalPathOf(entry.handle()) == path && fs_.DeleteEntry(entry.handle());
  }

  platform::FileSystem& fs_;
  bool keeping_ = false;
  platform::EntryInfo kept_;
  std::string keptWhere_;
  bool metKept_ = false;
};

}  // namespace

bool FolderOps::FileExists(const std::string& path) { return fs_.PathFileExists(path) == 1; }

// Only the directory attribute itself counts; any other non-zero answer is not a folder.
bool FolderOps::IsDirectory(const std::string& path) {
  return fs_.PathIsDirectory(path) == platform::kPathIsDirectoryAnswer;
}

bool FolderOps::IsDirectoryEmpty(const std::string& path) {
  return fs_.PathIsDirectoryEmpty(path) != 0;
}

bool FolderOps::IsLink(const std::string& path) {
  const unsigned long attributes = fs_.GetPathAttributes(path);
  return attributes != kInvalidFileAttributes && (attributes & kFileAttributeReparsePoint) != 0;
}

// MakeSureDirectoryPathExists treats what follows the last backslash as a file name, so a
// trailing backslash makes it create the last folder too. Only the last byte is looked at.
bool FolderOps::MakeDirectoryPath(const std::string& path) {
  const bool endsInBackslash = !path.empty() && path.back() == '\\';
  return fs_.MakeSureDirectoryPathExists(endsInBackslash ? path : path + "\\") != 0;
}

bool FolderOps::RenamePath(const std::string& from, const std::string& to) {
  return fs_.MoveFileTo(from, to);
}

// The program runs as administrator, so the refusals guard against emptying a whole drive. The
// path is worked on exactly as given: it is the one the caller checked.
bool FolderOps::DeleteDirectoryTree(const std::string& path) {
  return DeleteTreeKeeping(path, "") == TreeDeletion::kRemoved;
}

// What `keep` leads to is held open for the whole deletion: nobody can rename it, nor move it (or
// a folder above it) into the tree. A folder to keep that can't be opened can't be told apart
// from the one being deleted (it may have been moved into it a moment ago), so nothing is.
TreeDeletion FolderOps::DeleteTreeKeeping(const std::string& path, const std::string& keep) {
  const std::string::size_type start = path.find_first_not_of(' ');
  if (NamesARoot(start == std::string::npos ? "" : path.substr(start)))
    return TreeDeletion::kNotRemoved;
  TreeDeleter deleter(fs_);
  Opened kept(fs_, keep, platform::OpenFor::kKeeping, !keep.empty());
  if (!keep.empty() && !(kept && deleter.Keep(kept))) return TreeDeletion::kReachesKept;
  return deleter.Delete(path);
}

bool FolderOps::RemoveEmptyDirectory(const std::string& path) {
  return fs_.RemoveOneDirectory(path);
}
