/*
 * Implements the fake over an ordered map from path key to node, plus a map of open handles
 * numbered by a counter. Every platform call first goes through Note, which runs beforeCall so a
 * test can act as another program at exactly that boundary, and then records the call text. Path
 * lookups go through Walk, which rewrites the key whenever it meets a link. Handles store a node
 * id rather than a path, so KeyOfId finds where an entry is now after Move. Removals and renames
 * check both the program's handles and the held set before the map changes.
 */
#include "tests/fakes/fake_file_system.h"

namespace {

using platform::EntryHandle;
using platform::OpenFor;

const char kAllEntries[] = "\\*.*";
// Walk may follow 31 links on one path; the 32nd makes it return an empty key, so the path names
// nothing.
constexpr int kMostLinksOnAPath = 31;

// The lookup key: trailing backslashes do not change which file a path names.
std::string KeyOf(std::string path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The appended backslash keeps "C:\gx" from counting as below "C:\g".
bool SameOrBelow(const std::string& key, const std::string& folder) {
  return key == folder || StartsWith(key, folder + "\\");
}

// A top-level key such as "C:" has no backslash and gets an empty parent.
std::string ParentOf(const std::string& key) {
  const std::string::size_type slash = key.rfind('\\');
  return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

// Each drive is a volume of its own.
unsigned long VolumeOf(const std::string& key) {
  // The drive letter's byte is added to a fixed base, so "C:\a" and "C:\b" share a volume while
  // "D:\a" gets another.
  return 0x5A000000UL + (key.empty() ? 0 : static_cast<unsigned char>(key[0]));
}

const char* OpenNote(OpenFor purpose) {
  switch (purpose) {
    case OpenFor::kListing:
      return "OpenForListing ";
    case OpenFor::kDeletion:
      return "OpenForDeletion ";
    case OpenFor::kKeeping:
      // kKeeping falls through to the shared return below, which also answers any value outside
      // the three.
      break;
  }
  return "OpenForKeeping ";
}

}  // namespace

void FakeFileSystem::AddFolder(const std::string& path, unsigned long attributes) {
  AddNode(KeyOf(path), attributes | kDirectory, "");
}

void FakeFileSystem::AddFile(const std::string& path, unsigned long attributes) {
  // The directory bit is cleared, so a file never counts as a folder whatever attributes the test
  // passes.
  AddNode(KeyOf(path), attributes & ~kDirectory, "");
}

void FakeFileSystem::AddFolderLink(const std::string& path, const std::string& target) {
  AddNode(KeyOf(path), kDirectory | kReparsePoint, KeyOf(target));
}

void FakeFileSystem::AddFileLink(const std::string& path, const std::string& target) {
  AddNode(KeyOf(path), kArchive | kReparsePoint, KeyOf(target));
}

bool FakeFileSystem::RenameAsOther(const std::string& from, const std::string& to) {
  // Unlike MoveFileTo, failMove does not apply, and nothing goes to `reached`.
  return Move(from, to);
}

bool FakeFileSystem::RemoveAsOther(const std::string& path) {
  // Resolve leaves the last component unfollowed, so removing a link removes the link itself;
  // failRemove is not consulted, and byProgram false keeps the removal out of `reached`.
  const std::string key = Resolve(path);
  const Node* node = Find(key);
  return node != nullptr && (node->attributes & kReadOnly) == 0 &&
         RemoveUnlessOpen(key, node->IsFolder(), false);
}

bool FakeFileSystem::Exists(const std::string& path) const {
  // A link whose target is missing still exists, because the link's own node is looked up.
  return Find(Resolve(path)) != nullptr;
}

bool FakeFileSystem::IsFolder(const std::string& path) const {
  const Node* node = Find(Resolve(path));
  return node != nullptr && node->IsFolder();
}

bool FakeFileSystem::IsLink(const std::string& path) const {
  const Node* node = Find(Resolve(path));
  return node != nullptr && node->IsLink();
}

std::vector<std::string> FakeFileSystem::ListTree(const std::string& root) const {
  const std::string key = KeyOf(root);
  std::vector<std::string> paths;
  for (const auto& [path, node] : nodes_) {
    // The map's order makes the output sorted; a folder link carries kDirectory, so it is listed
    // with a trailing backslash too.
    if (!key.empty() && !SameOrBelow(path, key)) continue;
    paths.push_back(node.IsFolder() ? path + "\\" : path);
  }
  return paths;
}

std::map<std::string, unsigned long long> FakeFileSystem::Identities(
    const std::string& root) const {
  const std::string key = KeyOf(root);
  std::map<std::string, unsigned long long> ids;
  for (const auto& [path, node] : nodes_) {
    if (key.empty() || SameOrBelow(path, key)) ids[path] = node.id;
  }
  return ids;
}

std::vector<std::string> FakeFileSystem::CallsOf(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : calls) {
    if (StartsWith(call, prefix)) found.push_back(call);
  }
  return found;
}

int FakeFileSystem::PathFileExists(const std::string& path) {
  Note("PathFileExists " + path);
  return Exists(path) ? 1 : 0;
}

unsigned FakeFileSystem::PathIsDirectory(const std::string& path) {
  Note("PathIsDirectory " + path);
  return IsFolder(path) ? kDirectory : 0;
}

int FakeFileSystem::PathIsDirectoryEmpty(const std::string& path) {
  Note("PathIsDirectoryEmpty " + path);
  // The last component is followed, so a folder link is judged by its target's children.
  const std::string key = Walk(path, true);
  const Node* node = Find(key);
  return node != nullptr && node->IsFolder() && ChildrenOf(key).empty() ? 1 : 0;
}

// Makes every folder before the last backslash, root first; fails on a file in the way.
int FakeFileSystem::MakeSureDirectoryPathExists(const std::string& path) {
  Note("MakeSureDirectoryPathExists " + path);
  if (dbghelpMissing) return 0;
  // The search starts at index 1, and the part after the final backslash is never made:
  // "C:\a\b\f.txt" makes "C:", "C:\a" and "C:\a\b".
  for (std::string::size_type slash = path.find('\\', 1); slash != std::string::npos;
       slash = path.find('\\', slash + 1)) {
    // Links on the way are followed, so folders below a link are made inside its target.
    const std::string key = Resolve(path.substr(0, slash));
    const Node* node = Find(key);
    if (node == nullptr) {
      AddNode(key, kDirectory, "");
    } else if (!node->IsFolder()) {
      return 0;
    }
  }
  return 1;
}

bool FakeFileSystem::MoveFileTo(const std::string& from, const std::string& to) {
  Note("MoveFileTo " + from + " -> " + to);
  return !failMove && Move(from, to);
}

// Lists "." and ".." and then the folder's entries; a folder link lists its target's entries.
bool FakeFileSystem::FindFiles(const std::string& pattern,
                               std::vector<platform::FoundEntry>* entries) {
  Note("FindFiles " + pattern);
  const std::string suffix = kAllEntries;
  // The pattern must end in "\*.*" with something before it; failFind matches the exact pattern
  // text.
  if (failFind.count(pattern) != 0 || pattern.size() <= suffix.size() ||
      pattern.compare(pattern.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  const std::string key = Walk(pattern.substr(0, pattern.size() - suffix.size()), true);
  const Node* node = Find(key);
  if (node == nullptr || !node->IsFolder()) return false;
  // The node reached after following links is recorded, so listing through a link counts as
  // reaching its target.
  reached.push_back({"FindFiles", node->id});
  entries->push_back({".", node->attributes});
  entries->push_back({"..", kDirectory});
  for (const std::string& child : ChildrenOf(key)) {
    // Each name is the part after the folder key and its backslash; the attributes are the child's
    // own, so links are not followed.
    entries->push_back({child.substr(key.size() + 1), nodes_.at(child).attributes});
  }
  return true;
}

// A file link is removed as a link; a folder, a read-only file and an open file refuse.
bool FakeFileSystem::DeleteOneFile(const std::string& path) {
  Note("DeleteOneFile " + path);
  const std::string key = Resolve(path);
  const Node* node = Find(key);
  // failRemove and held are matched against the path as given, not the resolved one; the program's
  // handles are checked in RemoveUnlessOpen.
  if (node == nullptr || node->IsFolder() || (node->attributes & kReadOnly) != 0 ||
      failRemove.count(path) != 0 || held.count(path) != 0) {
    return false;
  }
  return RemoveUnlessOpen(key, false, true);
}

// A folder link is removed as a link, whatever its target holds.
bool FakeFileSystem::RemoveOneDirectory(const std::string& path) {
  Note("RemoveOneDirectory " + path);
  const std::string key = Resolve(path);
  const Node* node = Find(key);
  // Folders get no read-only check; IsOpen in RemoveUnlessOpen covers held folders.
  if (node == nullptr || !node->IsFolder() || failRemove.count(path) != 0) return false;
  return RemoveUnlessOpen(key, true, true);
}

// A link answers its own attributes (the reparse-point bit set); links above it are followed.
unsigned long FakeFileSystem::GetPathAttributes(const std::string& path) {
  Note("GetPathAttributes " + path);
  const Node* node = Find(Resolve(path));
  return node == nullptr ? platform::kInvalidFileAttributes : node->attributes;
}

// Every handle shares reading and writing but not deletion: opening for deletion fails while
// anyone has the entry open, and any open fails while the program has it open for deletion.
EntryHandle FakeFileSystem::OpenEntry(const std::string& path, OpenFor purpose) {
  Note(OpenNote(purpose) + path);
  // Only opening for keeping follows a final link; opening for listing or deletion lands on the
  // link itself.
  const std::string key = Walk(path, purpose == OpenFor::kKeeping);
  const Node* node = Find(key);
  if (node == nullptr || OpenForDeletionNow(node->id) ||
      (purpose == OpenFor::kDeletion && IsOpen(key))) {
    return platform::kNoEntry;
  }
  if (purpose != OpenFor::kKeeping) reached.push_back({"Open", node->id});
  // Pre-incremented from kNoEntry, so handle numbers are never reused within one fake.
  handles_[++lastHandle_] = {node->id, purpose, path};
  return lastHandle_;
}

bool FakeFileSystem::ReadEntryInfo(EntryHandle entry, platform::EntryInfo* info) {
  const Handle* handle = HandleOf(entry);
  Note("ReadEntryInfo " + (handle ? handle->openedBy : "?"));
  // An unknown handle, or one whose entry has since been removed, gives an empty key and fails.
  const std::string key = handle ? KeyOfId(handle->id) : "";
  if (key.empty()) return false;
  info->attributes = nodes_.at(key).attributes;
  // The index is the node id, so two names that reach one entry through links read as the same
  // file.
  info->volume = VolumeOf(key);
  info->index = handle->id;
  return true;
}

std::string FakeFileSystem::FinalPathOf(EntryHandle entry) {
  const Handle* handle = HandleOf(entry);
  Note("FinalPathOf " + (handle ? handle->openedBy : "?"));
  return handle ? KeyOfId(handle->id) : "";
}

// The entry goes at once: nothing can open it between this and the close on Windows either.
bool FakeFileSystem::DeleteEntry(EntryHandle entry) {
  const Handle* handle = HandleOf(entry);
  Note("DeleteEntry " + (handle ? handle->openedBy : "?"));
  const std::string key = handle ? KeyOfId(handle->id) : "";
  // Only a handle opened for deletion may delete; here failRemove is matched against the entry's
  // current key.
  if (key.empty() || handle->purpose != OpenFor::kDeletion || failRemove.count(key) != 0)
    return false;
  const Node& node = nodes_.at(key);
  if ((node.attributes & kReadOnly) != 0 && !node.IsFolder()) return false;
  // A real folder with entries refuses, while a folder link goes whatever its target holds.
  if (node.IsFolder() && !node.IsLink() && !ChildrenOf(key).empty()) return false;
  reached.push_back({"Remove", node.id});
  // The handle stays in handles_, and later calls on it find no key; CloseEntry is still needed to
  // drop it.
  nodes_.erase(key);
  return true;
}

void FakeFileSystem::CloseEntry(EntryHandle entry) {
  const Handle* handle = HandleOf(entry);
  Note("CloseEntry " + (handle ? handle->openedBy : "?"));
  handles_.erase(entry);
}

void FakeFileSystem::Note(std::string call) {
  // beforeCall runs before the push, so during it calls.size() is the number of earlier calls.
  if (beforeCall) beforeCall();
  calls.push_back(std::move(call));
}

const FakeFileSystem::Node* FakeFileSystem::Find(const std::string& key) const {
  const auto it = nodes_.find(key);
  return it == nodes_.end() ? nullptr : &it->second;
}

// Follows every link on the way to the path's last component, and that one too when
// `followLast`; a link's target may hold links itself. Empty after too many links (a loop).
std::string FakeFileSystem::Walk(const std::string& path, bool followLast) const {
  std::string key = KeyOf(path);
  int links = 0;
  std::string::size_type slash = key.find('\\');
  for (;;) {
    const bool last = slash == std::string::npos;
    if (!last || followLast) {
      const Node* node = Find(key.substr(0, slash));
      if (node != nullptr && node->IsLink()) {
        if (++links > kMostLinksOnAPath) return "";
        // With "C:\l" linking to "D:\t", the key "C:\l\f" becomes "D:\t\f", and the scan restarts
        // from the front so links inside the target are followed too.
        key = node->linkTarget + (last ? "" : key.substr(slash));
        slash = key.find('\\');
        continue;
      }
    }
    if (last) return key;
    slash = key.find('\\', slash + 1);
  }
}

std::string FakeFileSystem::KeyOfId(unsigned long long id) const {
  // A linear scan; ids are unique because AddNode and AddParents draw fresh ones and Move keeps
  // them.
  for (const auto& [key, node] : nodes_) {
    if (node.id == id) return key;
  }
  return "";
}

std::vector<std::string> FakeFileSystem::ChildrenOf(const std::string& key) const {
  const std::string prefix = key + "\\";
  std::vector<std::string> children;
  // lower_bound starts at the first key beginning with the prefix, and map order keeps every such
  // key contiguous.
  for (auto it = nodes_.lower_bound(prefix); it != nodes_.end() && StartsWith(it->first, prefix);
       ++it) {
    // Keeps direct children only: no further backslash after the prefix.
    if (it->first.find('\\', prefix.size()) == std::string::npos) children.push_back(it->first);
  }
  return children;
}

void FakeFileSystem::AddNode(const std::string& key, unsigned long attributes,
                             const std::string& target) {
  AddParents(key);
  // Adding over an existing key replaces its node with a new identity; entries below it stay.
  nodes_[key] = {attributes, target, ++lastId_};
}

void FakeFileSystem::AddParents(const std::string& key) {
  for (std::string::size_type slash = key.find('\\'); slash != std::string::npos;
       slash = key.find('\\', slash + 1)) {
    // Missing ancestors become plain folders with fresh ids; existing ones are left untouched.
    if (Find(key.substr(0, slash)) == nullptr)
      nodes_[key.substr(0, slash)] = {kDirectory, "", ++lastId_};
  }
}

// Open by the program or by another program, whatever name it was opened by.
bool FakeFileSystem::IsOpen(const std::string& key) const {
  const Node* node = Find(key);
  if (node == nullptr) return false;
  for (const auto& [entry, handle] : handles_) {
    // Ids are compared, so a handle opened through any name counts.
    if (handle.id == node->id) return true;
  }
  for (const std::string& path : held) {
    // Held paths are resolved at check time, so they follow the links as they are now.
    if (Resolve(path) == key) return true;
  }
  return false;
}

// The entry or something below it is open: Windows renames neither it nor a folder above it.
bool FakeFileSystem::HasOpenBelow(const std::string& key) const {
  for (const auto& [entry, handle] : handles_) {
    // The handle's current key is used, so an entry moved away no longer blocks renames at its old
    // place.
    const std::string open = KeyOfId(handle.id);
    if (!open.empty() && SameOrBelow(open, key)) return true;
  }
  for (const std::string& path : held) {
    if (SameOrBelow(Resolve(path), key)) return true;
  }
  return false;
}

bool FakeFileSystem::OpenForDeletionNow(unsigned long long id) const {
  for (const auto& [entry, handle] : handles_) {
    if (handle.id == id && handle.purpose == OpenFor::kDeletion) return true;
  }
  return false;
}

// Renames a file, a link or a folder with everything in it, keeping every identity.
bool FakeFileSystem::Move(const std::string& from, const std::string& to) {
  // Neither end follows its last component, so renaming a link moves the link, not its target.
  const std::string source = Resolve(from);
  const std::string target = Resolve(to);
  if (Find(source) == nullptr || Find(target) != nullptr || HasOpenBelow(source)) return false;
  const Node* parent = Find(ParentOf(target));
  // The target's parent must exist and be a folder, unless the target is top-level.
  if (!ParentOf(target).empty() && (parent == nullptr || !parent->IsFolder())) return false;
  // For example, moving "C:\a" to "C:\a\b" is refused.
  if (SameOrBelow(target, source)) return false;  // a folder into itself
  std::map<std::string, Node> moved;
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    if (SameOrBelow(it->first, source)) {
      // Rebases each key, so with "C:\a" moving to "C:\b", "C:\a\x" becomes "C:\b\x"; the node, id
      // included, is copied.
      moved[target + it->first.substr(source.size())] = it->second;
      it = nodes_.erase(it);
    } else {
      ++it;
    }
  }
  // Inserting after the loop keeps the loop from visiting the keys it has just moved.
  nodes_.insert(moved.begin(), moved.end());
  return true;
}

// A folder with entries stays; a link goes alone. Noted in `reached` when the program removes it.
bool FakeFileSystem::RemoveUnlessOpen(const std::string& key, bool folder, bool byProgram) {
  const Node* node = Find(key);
  // IsOpen covers both the program's handles and the held paths.
  if (node == nullptr || IsOpen(key)) return false;
  if (folder && !node->IsLink() && !ChildrenOf(key).empty()) return false;
  // Only the program's removals go to `reached`; RemoveAsOther passes false.
  if (byProgram) reached.push_back({"Remove", node->id});
  nodes_.erase(key);
  return true;
}

const FakeFileSystem::Handle* FakeFileSystem::HandleOf(EntryHandle entry) const {
  const auto it = handles_.find(entry);
  return it == handles_.end() ? nullptr : &it->second;
}
