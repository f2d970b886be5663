#pragma once
// A small reference model of what the program does to Cross and Cross111: start-up, "优化" and
// "还原", written from the design rather than from the code, so that a test can run the real
// program beside it and compare after every step. Shared by the run over the fakes
// (tests/unit/switch_model_test.cpp) and the sample under Wine (tests/e2e/switch_model_e2e.cpp).
//
// The folder operations as the design has them: a path that is a link is never emptied through;
// deleting it removes the link alone. A folder loses every entry that can be removed; a read-only
// file and a file another program holds open stay, with the folders above them. A deletion never
// reaches the folder the click keeps (what Cross leads to for 优化, what Cross111 leads to for
// 还原): when the folder to delete is that one or holds it, or the kept name leads nowhere,
// nothing is deleted. A rename fails when the new name exists, and Windows refuses to rename a
// folder holding a file that another program has open.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/shared_facts.h"

namespace switch_model {

// What Cross or Cross111 is before the first step.
enum class FolderState {
  Missing,
  Empty,
  Files,          // a folder with a file and a sub-folder with a file
  AFile,          // a file holding the name
  LinkToFiles,    // a link to a folder with files outside the game
  LinkToEmpty,    // a link to an empty folder outside the game
  HoldsLink,      // a folder with a file and a link to a folder with files outside
  HoldsReadOnly,  // a folder with a file and a read-only file in a sub-folder
  HoldsHeldFile,  // a folder with a file and a file another program holds open
  LinkToOther,    // a link to the other of the two (Cross111 for Cross, Cross for Cross111)
  LinkIntoOther,  // a link to the folder "sub" in the other, which only "files" holds
};
inline constexpr FolderState kAllStates[] = {
    FolderState::Missing,       FolderState::Empty,         FolderState::Files,
    FolderState::AFile,         FolderState::LinkToFiles,   FolderState::LinkToEmpty,
    FolderState::HoldsLink,     FolderState::HoldsReadOnly, FolderState::HoldsHeldFile,
    FolderState::LinkToOther,   FolderState::LinkIntoOther};

inline const char* NameOf(FolderState state) {
  static const char* const kNames[] = {
      "missing",         "empty",           "files",
      "a file",          "link to files",   "link to empty",
      "holds a link",    "holds read-only", "holds a held file",
      "link to the other", "link into the other"};
  return kNames[static_cast<int>(state)];
}

// A click as the player makes it; the three 优化 differ only in how the question is answered,
// should it come ("closed": the box's close button, which Wine offers).
enum class Action { OptimizeYes, OptimizeNo, OptimizeClosed, Restore };
inline constexpr Action kAllActions[] = {Action::OptimizeYes, Action::OptimizeNo,
                                         Action::OptimizeClosed, Action::Restore};

inline const char* NameOf(Action action) {
  static const char* const kNames[] = {"优化→是", "优化→否", "优化→closed", "还原"};
  return kNames[static_cast<int>(action)];
}
inline bool IsOptimize(Action action) { return action != Action::Restore; }

// One entry the player has below Cross or Cross111. Contents are unique over the whole drive,
// so a file is recognised wherever it ends up.
struct Entry {
  enum Kind { File, ReadOnlyFile, HeldFile, FolderLink } kind;
  std::string path;     // below the folder: "a.dll", "sub\\b.dll"
  std::string content;  // a file's bytes; for a link, nothing
  std::string target;   // a link's target, relative to the drive root
  bool Removable() const { return kind == File || kind == FolderLink; }
};

// Something outside Cross and Cross111 that a state needs (the targets of its links).
struct OutsideFile {
  std::string path;  // relative to the drive root
  std::string content;
};

// What one of the two names is at a moment.
struct Slot {
  enum Kind { Missing, File, Folder, Link } kind = Missing;
  std::vector<Entry> entries;  // Folder: what it holds
  std::string content;         // File: its bytes
  std::string target;          // Link: relative to the drive root
  bool targetEmpty = false;    // Link outside the two: the folder it points to is empty
  int targetSlot = -1;         // Link to one of the two names (0 Cross, 1 Cross111), else -1
  bool intoSub = false;        // that link: to its folder "sub"

  // PathIsDirectoryA reads a link's own attributes: a folder link is a folder.
  bool IsDirectory() const { return kind == Folder || kind == Link; }
  bool HoldsSub() const {
    for (const Entry& e : entries) {
      if (e.path.compare(0, 4, "sub\\") == 0) return true;
    }
    return false;
  }
  bool HoldsHeldFile() const {
    for (const Entry& e : entries) {
      if (e.kind == Entry::HeldFile) return true;
    }
    return false;
  }
};

inline const char kGameFolder[] = "英雄联盟";  // below the drive root
inline const char* const kSlotNames[] = {"Cross", "Cross111"};

inline int SlotNamed(const std::string& name) { return name == kSlotNames[0] ? 0 : 1; }

// The player's state `state` at `name`, and what it needs outside the game.
struct Fixture {
  Slot slot;
  std::vector<std::string> outsideFolders;  // relative to the drive root
  std::vector<OutsideFile> outsideFiles;
};

// A file entry whose content is its own name, so a file system without bytes (the fake) can
// tell files apart by name alone.
inline Entry FileEntry(Entry::Kind kind, const std::string& folder, const std::string& name) {
  return {kind, folder + name, name, ""};
}

inline Fixture FixtureOf(FolderState state, const std::string& name) {
  const std::string tag = name + "-";
  const std::string outside = "outside\\" + name;
  Fixture f;
  Slot& s = f.slot;
  const Entry plain = FileEntry(Entry::File, "", tag + "a.dll");
  switch (state) {
    case FolderState::Missing:
      break;
    case FolderState::Empty:
      s.kind = Slot::Folder;
      break;
    case FolderState::Files:
      s.kind = Slot::Folder;
      s.entries = {plain, FileEntry(Entry::File, "sub\\", tag + "b.dll")};
      break;
    case FolderState::AFile:
      s.kind = Slot::File;
      s.content = name;  // its own name, as for every file
      break;
    case FolderState::LinkToFiles:
    case FolderState::LinkToEmpty:
      s.kind = Slot::Link;
      s.targetEmpty = state == FolderState::LinkToEmpty;
      s.target = outside + (s.targetEmpty ? "-empty" : "-files");
      f.outsideFolders = {s.target};
      if (!s.targetEmpty) f.outsideFiles = {{s.target + "\\" + tag + "out.dll", tag + "out.dll"}};
      break;
    case FolderState::HoldsLink:
      s.kind = Slot::Folder;
      s.entries = {plain, {Entry::FolderLink, "link", "", outside + "-inner"}};
      f.outsideFolders = {outside + "-inner"};
      f.outsideFiles = {{outside + "-inner\\" + tag + "in.dll", tag + "in.dll"}};
      break;
    case FolderState::HoldsReadOnly:
      s.kind = Slot::Folder;
      s.entries = {plain, FileEntry(Entry::ReadOnlyFile, "ro\\", tag + "ro.dll")};
      break;
    case FolderState::HoldsHeldFile:
      s.kind = Slot::Folder;
      s.entries = {plain, FileEntry(Entry::HeldFile, "", tag + "held.dll")};
      break;
    case FolderState::LinkToOther:
    case FolderState::LinkIntoOther:
      s.kind = Slot::Link;
      s.targetSlot = 1 - SlotNamed(name);
      s.intoSub = state == FolderState::LinkIntoOther;
      s.target = std::string(kGameFolder) + "\\" + kSlotNames[s.targetSlot] + (s.intoSub ? "\\sub" : "");
      break;
  }
  return f;
}

// What one step shows: the notices in order, the buttons afterwards, whether the program ends.
struct Outcome {
  facts::Notices notices;
  bool optimizeOn = true;
  bool restoreOn = true;
  bool ends = false;
};

// Folder operations of a step that Wine 8 carries out unlike Windows (wine-notes): it follows a
// link when removing or renaming it, can't remove a link to a folder with files, and renames a
// folder around a file that another program holds open. And what it shows unlike Windows: a link
// that leads to no folder (to a file, to nothing, in a loop) reads as a file or as nothing.
struct WineLimits {
  bool removesALink = false;
  bool renamesALink = false;
  bool renamesAroundAHeldFile = false;
  bool linkToNoFolder = false;
  bool Any() const {
    return removesALink || renamesALink || renamesAroundAHeldFile || linkToNoFolder;
  }
};

// The program as the design describes it, over the two folders.
class Model {
 public:
  Model(Slot cross, Slot backup) : slots_{std::move(cross), std::move(backup)} {}

  const Slot& cross() const { return slots_[0]; }
  const Slot& backup() const { return slots_[1]; }
  bool running() const { return running_; }
  const WineLimits& wineLimits() const { return wine_; }

  // The program starts: the buttons follow from the folders, and a Cross that is no folder is
  // made (which a file holding the name prevents).
  Outcome Start() {
    NoteLinksToNoFolder();
    running_ = true;
    restoreOn_ = slots_[1].IsDirectory() && !IsEmptyDirectory(1);
    optimizeOn_ = slots_[0].IsDirectory() && !IsEmptyDirectory(0);
    if (slots_[0].kind == Slot::Missing) slots_[0].kind = Slot::Folder;
    NoteLinksToNoFolder();
    return Now({});
  }

  // A click on a disabled button does nothing: no handler runs.
  bool Enabled(Action action) const { return IsOptimize(action) ? optimizeOn_ : restoreOn_; }

  Outcome Click(Action action) {
    if (!Enabled(action)) return Now({});
    const Outcome outcome = IsOptimize(action) ? Optimize(action) : Restore();
    NoteLinksToNoFolder();
    return outcome;
  }

 private:
  // Where a name leads, links followed: nowhere, a folder outside the two (empty or not), one of
  // the two folders, or the folder "sub" in one of them.
  struct Place {
    enum Kind { Nowhere, Outside, File, Whole, Sub } kind = Nowhere;
    int slot = -1;
    bool empty = false;  // Outside
  };

  Place Resolve(int slot, int hops = 0) const {
    const Slot& s = slots_[slot];
    if (s.kind == Slot::File) return {Place::File, slot};
    if (s.kind == Slot::Folder) return {Place::Whole, slot};
    if (s.kind != Slot::Link || hops > 8) return {};
    if (s.targetSlot < 0) return {Place::Outside, -1, s.targetEmpty};
    const Place to = Resolve(s.targetSlot, hops + 1);
    if (!s.intoSub) return to;
    if (to.kind == Place::Whole && slots_[to.slot].HoldsSub()) return {Place::Sub, to.slot};
    return {};
  }

  void NoteLinksToNoFolder() {
    for (int slot = 0; slot < 2; ++slot) {
      const Place::Kind to = Resolve(slot).kind;
      if (slots_[slot].kind == Slot::Link && (to == Place::Nowhere || to == Place::File))
        wine_.linkToNoFolder = true;
    }
  }

  // PathIsDirectoryEmptyA looks through links: true for a folder without entries.
  bool IsEmptyDirectory(int slot) const {
    const Place place = Resolve(slot);
    return (place.kind == Place::Whole && slots_[place.slot].entries.empty()) ||
           (place.kind == Place::Outside && place.empty);
  }

  Outcome Now(facts::Notices notices) const {
    return {std::move(notices), optimizeOn_, restoreOn_, !running_};
  }

  // An empty Cross is already optimized; a Cross that is still no folder can't become the backup.
  // A backup goes only after an explicit 是, unless it is an empty folder, which holds nothing to
  // lose. A link to an empty folder is a link, not an empty folder: it is asked about. What Cross
  // leads to is kept.
  Outcome Optimize(Action action) {
    if (slots_[0].kind == Slot::Missing) slots_[0].kind = Slot::Folder;
    if (IsEmptyDirectory(0)) return Now({facts::kAlreadyOptimized});
    if (!slots_[0].IsDirectory()) return Now({facts::kOptimizeFailed});
    facts::Notices notices;
    if (slots_[1].kind == Slot::Folder && slots_[1].entries.empty()) {
      slots_[1] = Slot{};
    } else if (slots_[1].IsDirectory()) {
      notices.push_back(facts::kOverwriteQuestion);
      if (action != Action::OptimizeYes) return Now(notices);
      if (Delete(1, 0) == Deleted::ReachesKept) {
        notices.push_back(facts::kOptimizeFailed);
        return Now(notices);
      }
    }
    if (!Rename(slots_[0], slots_[1])) {
      notices.push_back(facts::kOptimizeFailed);
      return Now(notices);
    }
    slots_[0] = Slot{};
    slots_[0].kind = Slot::Folder;
    optimizeOn_ = false;
    restoreOn_ = true;
    notices.push_back(facts::kOptimizeDone);
    return Now(notices);
  }

  // Cross is deleted without a question, keeping what Cross111 leads to; any failure ends the
  // program after its notice.
  Outcome Restore() {
    if (!slots_[1].IsDirectory()) return Now({facts::kNoBackup});
    if (Delete(0, 1) != Deleted::Removed || !Rename(slots_[1], slots_[0])) {
      running_ = false;
      return Now({facts::kRestoreFailed});
    }
    optimizeOn_ = true;
    restoreOn_ = false;
    return Now({facts::kRestoreDone});
  }

  enum class Deleted { Removed, NotRemoved, ReachesKept };

  // Deletes the folder at `slot`, keeping what `keep` leads to. A link goes as a link; a folder
  // keeps what can't be removed; a file and a missing name are no folder to delete.
  Deleted Delete(int slot, int keep) {
    const Place kept = Resolve(keep);
    if (kept.kind == Place::Nowhere) return Deleted::ReachesKept;
    Slot& s = slots_[slot];
    if (s.kind == Slot::Link) {
      wine_.removesALink = true;
      s = Slot{};
      return Deleted::Removed;
    }
    if (s.kind != Slot::Folder) return Deleted::NotRemoved;
    if ((kept.kind == Place::Whole || kept.kind == Place::Sub) && kept.slot == slot)
      return Deleted::ReachesKept;
    std::vector<Entry> left;
    for (const Entry& e : s.entries) {
      if (e.kind == Entry::FolderLink) wine_.removesALink = true;
      if (!e.Removable()) left.push_back(e);
    }
    s.entries = left;
    if (!left.empty()) return Deleted::NotRemoved;
    s = Slot{};
    return Deleted::Removed;
  }

  bool Rename(Slot& from, Slot& to) {
    if (from.kind == Slot::Missing || to.kind != Slot::Missing) return false;
    if (from.kind == Slot::Link) wine_.renamesALink = true;
    if (from.HoldsHeldFile()) {
      wine_.renamesAroundAHeldFile = true;
      return false;
    }
    to = std::move(from);
    from = Slot{};
    return true;
  }

  Slot slots_[2];
  bool running_ = false;
  bool optimizeOn_ = true, restoreOn_ = true;
  WineLimits wine_;
};

// ---- Comparing what the program did with the model ----

// What one of the two names is on disk, in the model's terms; links are not followed.
struct Seen {
  Slot::Kind kind = Slot::Missing;
  bool hasEntries = false;
  std::multiset<std::string> files;  // the contents of the files in it
};

// Everything a step is judged by.
struct Observation {
  Outcome outcome;
  Seen slots[2];                     // Cross, Cross111
  std::vector<std::string> outside;  // every path outside them, with its content, sorted
};

inline std::multiset<std::string> FilesOf(const Slot& slot) {
  std::multiset<std::string> files;
  if (slot.kind == Slot::File) files.insert(slot.content);
  for (const Entry& e : slot.entries) {
    if (e.kind != Entry::FolderLink) files.insert(e.content);
  }
  return files;
}

inline std::string Describe(Slot::Kind kind, bool hasEntries,
                            const std::multiset<std::string>& files) {
  static const char* const kKinds[] = {"missing", "a file", "a folder", "a link"};
  std::string text = kKinds[kind];
  if (kind == Slot::Folder) text += hasEntries ? " with entries" : ", empty";
  for (const std::string& f : files) text += " " + f;
  return text;
}

inline std::string Joined(const std::vector<std::string>& lines, const char* mark = "") {
  std::string text;
  for (const std::string& line : lines) text += " " + (mark + line);
  return text;
}

// (a): what went and what came, outside Cross and Cross111.
inline std::string OutsideChange(const std::vector<std::string>& before,
                                 const std::vector<std::string>& after) {
  std::vector<std::string> gone, come;
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                      std::back_inserter(gone));
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                      std::back_inserter(come));
  if (gone.empty() && come.empty()) return "";
  return "(a) outside changed:" + Joined(gone, "-") + Joined(come, "+");
}

inline std::string ButtonsOf(const Outcome& o) {
  return facts::ButtonStates(o.optimizeOn, o.restoreOn) + (o.ends ? ", ends" : "");
}

// The notices as a step is judged by them: "<style> <text>" each, or the texts alone where the
// styles can't be seen.
inline std::vector<std::string> Shown(const facts::Notices& notices, bool withStyles) {
  std::vector<std::string> shown;
  for (const facts::Notice& notice : notices)
    shown.push_back(withStyles ? std::to_string(notice.style) + " " + notice.text : notice.text);
  return shown;
}

// Every invariant the step broke, one line each; empty when it broke none. Without
// `stylesSeen` the notices are compared by their texts.
inline std::vector<std::string> Compare(const Model& model, const Outcome& expected,
                                        const Observation& seen,
                                        const std::vector<std::string>& outsideBefore,
                                        bool stylesSeen) {
  std::vector<std::string> broken;
  const std::string outside = OutsideChange(outsideBefore, seen.outside);
  if (!outside.empty()) broken.push_back(outside);
  const Slot* slots[] = {&model.cross(), &model.backup()};
  std::multiset<std::string> kept, there;
  for (int i = 0; i < 2; ++i) {
    const Seen& s = seen.slots[i];
    const std::multiset<std::string> files = FilesOf(*slots[i]);
    kept.insert(files.begin(), files.end());
    there.insert(s.files.begin(), s.files.end());
    const bool entries = slots[i]->kind == Slot::Folder && !slots[i]->entries.empty();
    if (s.kind != slots[i]->kind || s.hasEntries != entries || s.files != files) {
      broken.push_back(std::string("(d) ") + kSlotNames[i] + ": expected " +
                       Describe(slots[i]->kind, entries, files) + "; found " +
                       Describe(s.kind, s.hasEntries, s.files));
    }
  }
  std::string lost;
  for (const std::string& f : kept) {
    if (there.count(f) == 0) lost += " " + f;
  }
  if (!lost.empty()) broken.push_back("(b) the player's files lost:" + lost);
  if (ButtonsOf(seen.outcome) != ButtonsOf(expected))
    broken.push_back("(c) expected " + ButtonsOf(expected) + "; got " + ButtonsOf(seen.outcome));
  const std::vector<std::string> notices = Shown(expected.notices, stylesSeen),
                                 shown = Shown(seen.outcome.notices, stylesSeen);
  if (shown != notices)
    broken.push_back("(c) notices expected [" + Joined(notices) + " ], got [" + Joined(shown) + " ]");
  return broken;
}

// Every sequence of `length` clicks, in a fixed order.
inline std::vector<std::vector<Action>> AllSequences(int length) {
  std::vector<std::vector<Action>> all = {{}};
  for (int i = 0; i < length; ++i) {
    std::vector<std::vector<Action>> longer;
    for (const auto& s : all) {
      for (Action a : kAllActions) {
        longer.push_back(s);
        longer.back().push_back(a);
      }
    }
    all = longer;
  }
  return all;
}

}  // namespace switch_model
