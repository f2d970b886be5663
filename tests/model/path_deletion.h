#pragma once
// The deletion as Kestrova made it before it held its folders open: each folder's attributes
// read by path (a link is removed as a link), then listed and emptied by path. Between the check
// and the use another program can swap a folder for a link, which then leads the listing and
// every deletion below it anywhere on the machine. Kept as the adversary's control in the race
// test (an adversary that can't beat this one proves nothing) and as the benchmark's baseline.

#include <set>
#include <string>
#include <vector>

#include "folders/one_name.h"
#include "platform/files.h"
#include "folders/folder_ops.h"

namespace path_deletion {

inline bool RemoveTree(platform::FileSystem& fs, const std::string& folder, int levelsBelow) {
  const unsigned long attributes = fs.GetPathAttributes(folder);
  if (attributes == platform::kInvalidFileAttributes ||
      (attributes & platform::kFileAttributeDirectory) == 0)
    return false;
  if ((attributes & platform::kFileAttributeReparsePoint) == 0 && levelsBelow > 0) {
    std::vector<platform::FoundEntry> entries;
    fs.FindFiles(folder + "\\*.*", &entries);
    std::set<std::string> seen;
    for (const platform::FoundEntry& entry : entries) {
      if (!IsOneName(entry.name) || !seen.insert(entry.name).second) continue;
      const std::string path = folder + "\\" + entry.name;
      if ((entry.attributes & platform::kFileAttributeDirectory) != 0) {
        RemoveTree(fs, path, levelsBelow - 1);
      } else {
        fs.DeleteOneFile(path);
      }
    }
  }
  return fs.RemoveOneDirectory(folder);
}

/// True when the folder itself went.
inline bool DeleteTree(platform::FileSystem& fs, const std::string& folder) {
  return RemoveTree(fs, folder, platform::kMaxPath);
}

}  // namespace path_deletion
