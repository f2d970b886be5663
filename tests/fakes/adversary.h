#pragma once
// Another program at work while Kestrova deletes a tree, over the fake file system: every move an
// ordinary program (the player's, no elevation) can make at one moment, and what the deletion
// reached outside the tree afterwards. A race test makes one move between two calls of the
// deletion (FakeFileSystem::beforeCall), for every boundary and every move.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/fakes/fake_file_system.h"

namespace adversary {

/// One move; false when Windows refused it (something held open, say).
struct Move {
  std::string what;
  std::function<bool(FakeFileSystem&)> make;
};

/// Every move on the tree at `root` as it is now. On each entry, the folder itself included:
/// rename it, swap it for a link to its own name below `mirror` (as an attacker points a link at
/// a folder whose names match) or for a link to the file `mirrorFile`, remove it. In each folder:
/// add a link to `mirror`, and move `intruder` (a folder outside; none when empty) into it.
inline std::vector<Move> MovesOn(const FakeFileSystem& fs, const std::string& root,
                                 const std::string& mirror, const std::string& mirrorFile,
                                 const std::string& intruder) {
  std::vector<Move> moves;
  for (const std::string& listed : fs.ListTree(root)) {
    const bool folder = listed.back() == '\\';
    const std::string path = folder ? listed.substr(0, listed.size() - 1) : listed;
    const std::string mirrored = mirror + path.substr(root.size());
    const std::string away = path + "~";
    moves.push_back({"rename " + path, [=](FakeFileSystem& f) { return f.RenameAsOther(path, away); }});
    moves.push_back({"swap " + path + " for a link to " + mirrored, [=](FakeFileSystem& f) {
                       if (!f.RenameAsOther(path, away)) return false;
                       f.AddFolderLink(path, mirrored);
                       return true;
                     }});
    moves.push_back({"swap " + path + " for a link to " + mirrorFile, [=](FakeFileSystem& f) {
                       if (!f.RenameAsOther(path, away)) return false;
                       f.AddFileLink(path, mirrorFile);
                       return true;
                     }});
    moves.push_back({"remove " + path, [=](FakeFileSystem& f) { return f.RemoveAsOther(path); }});
    if (!folder || fs.IsLink(path)) continue;
    moves.push_back({"add a link in " + path, [=](FakeFileSystem& f) {
                       f.AddFolderLink(path + "\\new", mirror);
                       return true;
                     }});
    if (!intruder.empty()) {
      moves.push_back({"move " + intruder + " into " + path, [=](FakeFileSystem& f) {
                         return f.RenameAsOther(intruder, path + "\\moved");
                       }});
    }
  }
  return moves;
}

/// Everything outside `root` when it is made, by identity; afterwards, what of it the program
/// listed, opened or removed ("FindFiles D:\mirror\sub", "Remove D:\mirror\a.dll"), and what is
/// gone ("gone D:\mirror\a.dll"), whoever removed it.
class OutsideWatch {
 public:
  OutsideWatch(const FakeFileSystem& fs, const std::string& root) {
    for (const auto& [path, id] : fs.Identities())
      if (path != root && path.compare(0, root.size() + 1, root + "\\") != 0) outside_[id] = path;
  }

  std::vector<std::string> Reached(const FakeFileSystem& fs) const {
    std::vector<std::string> reached;
    for (const auto& [what, id] : fs.reached) {
      const auto it = outside_.find(id);
      if (it != outside_.end()) reached.push_back(what + " " + it->second);
    }
    std::set<unsigned long long> left;
    for (const auto& [path, id] : fs.Identities()) left.insert(id);
    for (const auto& [id, path] : outside_) {
      if (left.count(id) == 0) reached.push_back("gone " + path);
    }
    return reached;
  }

 private:
  std::map<unsigned long long, std::string> outside_;
};

}  // namespace adversary
