// Every state of Cross and Cross111 (tests/model/switch_model.h) and every sequence of three
// clicks, run through the whole program over the fakes beside the reference model, compared after
// the start-up and after each click:
//   (a) nothing outside Cross and Cross111 changed;
//   (b) every file the player had is still in Cross or Cross111, unless the design deleted it;
//   (c) the notices, the buttons and whether the program ends are the model's;
//   (d) Cross and Cross111 are what the model makes of them (kind, entries).
// A click on a disabled button is not made: a person can't, and it would do nothing. After the
// program has ended, the player starts it again and the next click goes to the new copy, whose
// buttons follow from the folders. A sequence is followed up to its first step that breaks an
// invariant; every invariant broken there is reported. The fake holds no bytes: a file's name,
// unique over the drive, stands for its content. Where a click deletes a tree, another program
// also acts before each of its calls (last test).

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fakes/adversary.h"
#include "tests/fakes/fake_platform.h"
#include "tests/model/switch_model.h"
#include "tests/shared_facts.h"

namespace {

using namespace switch_model;
using facts::kUninstallKey;
using facts::Lines;
using platform::kIdCancel, platform::kIdNo, platform::kIdOk, platform::kIdYes;

const std::string kDrive = "D:";
const std::string kGame = kDrive + "\\" + kGameFolder;
constexpr int kOptimizeId = 102, kRestoreId = 103;
constexpr int kSequenceLength = 3;
constexpr size_t kReportedAtMost = 40;

std::string SlotPath(int slot) { return kGame + "\\" + kSlotNames[slot]; }

std::string LeafOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

class Drive {
 public:
  Drive(FolderState cross, FolderState backup) {
    files_.AddFile(kGame + "\\英雄联盟卸载.exe");
    files_.AddFile(kGame + "\\Game.exe");
    files_.AddFile(kDrive + "\\other\\keep.txt");
    const FolderState states[] = {cross, backup};
    for (int slot = 0; slot < 2; ++slot) Add(slot, FixtureOf(states[slot], kSlotNames[slot]));
  }

  FakeFileSystem& files() { return files_; }

  // A folder outside the game with the same names as Cross or Cross111 has: where another
  // program points its links.
  void AddMirror(int slot) {
    for (const std::string& path : files_.ListTree(SlotPath(slot))) {
      const std::string mirrored = MirrorOf(slot) + path.substr(SlotPath(slot).size());
      if (path.back() == '\\') files_.AddFolder(mirrored);
      else files_.AddFile(mirrored);
    }
  }
  static std::string MirrorOf(int slot) { return kDrive + "\\mirror\\" + kSlotNames[slot]; }

  Seen Look(int slot) {
    Seen seen;
    const unsigned long attributes = files_.GetPathAttributes(SlotPath(slot));
    if (attributes == platform::kInvalidFileAttributes) return seen;
    seen.kind = (attributes & platform::kFileAttributeReparsePoint) != 0 ? Slot::Link
                : (attributes & platform::kFileAttributeDirectory) != 0  ? Slot::Folder
                                                                         : Slot::File;
    if (seen.kind == Slot::File) seen.files.insert(kSlotNames[slot]);
    if (seen.kind != Slot::Folder) return seen;
    for (const std::string& path : files_.ListTree(SlotPath(slot))) {
      if (path == SlotPath(slot) + "\\") continue;
      seen.hasEntries = true;
      if (path.back() != '\\') seen.files.insert(LeafOf(path));
    }
    return seen;
  }

  // Every path outside Cross and Cross111; the fake's names stand for contents.
  Lines Outside() const {
    Lines outside;
    for (const std::string& path : files_.ListTree()) {
      bool inSlot = false;
      for (int slot = 0; slot < 2; ++slot) {
        const std::string s = SlotPath(slot);
        inSlot = inSlot || path == s || path.compare(0, s.size() + 1, s + "\\") == 0;
      }
      if (!inSlot) outside.push_back(path);
    }
    return outside;
  }

 private:
  void Add(int slot, const Fixture& fixture) {
    for (const std::string& f : fixture.outsideFolders) files_.AddFolder(kDrive + "\\" + f);
    for (const OutsideFile& f : fixture.outsideFiles) files_.AddFile(kDrive + "\\" + f.path);
    const Slot& s = fixture.slot;
    const std::string path = SlotPath(slot);
    if (s.kind == Slot::Folder) files_.AddFolder(path);
    if (s.kind == Slot::File) files_.AddFile(path);
    if (s.kind == Slot::Link) files_.AddFolderLink(path, kDrive + "\\" + s.target);
    for (const Entry& e : s.entries) {
      const std::string at = path + "\\" + e.path;
      if (e.kind == Entry::FolderLink) files_.AddFolderLink(at, kDrive + "\\" + e.target);
      if (e.kind == Entry::File || e.kind == Entry::HeldFile) files_.AddFile(at);
      if (e.kind == Entry::ReadOnlyFile)
        files_.AddFile(at, FakeFileSystem::kArchive | FakeFileSystem::kReadOnly);
      if (e.kind == Entry::HeldFile) files_.held.insert(at);
    }
  }

  FakeFileSystem files_;
};

int AnswerTo(Action action) {
  if (action == Action::OptimizeYes) return kIdYes;
  return action == Action::OptimizeNo ? kIdNo : kIdCancel;
}

// One state pair and one sequence of clicks, over as many runs of the program as it takes.
class Sequence {
 public:
  Sequence(FolderState cross, FolderState backup, std::vector<Action> actions)
      : drive_(cross, backup),
        model_(FixtureOf(cross, kSlotNames[0]).slot, FixtureOf(backup, kSlotNames[1]).slot),
        actions_(std::move(actions)),
        outsideBefore_(drive_.Outside()) {}

  int stepsChecked = 0;
  std::string steps;  // the steps so far: "start, 还原, start again, 优化→是"
  Lines broken;

  void Run() {
    while (broken.empty() && next_ < actions_.size()) RunProgramOnce();
  }

 private:
  void RunProgramOnce() {
    FakePlatform f;
    f.registry.keys[kUninstallKey]["InstallSource"] = {platform::kRegSz, kGame};
    Action answering = Action::OptimizeYes;
    f.boxes.whileShown = [&] {
      const bool question = (f.boxes.shown.back().style & 0xF) == platform::kMbYesNo;
      f.boxes.answers = {question ? AnswerTo(answering) : kIdOk};
    };
    bool started = false;
    for (size_t i = next_; i < actions_.size(); ++i) {
      f.gui.userActions.push_back([this, &f, &started, &answering] {
        if (!broken.empty() || Closing(f, 0)) return;  // the copy is going: no more clicks
        if (!started) Check(next_ == 0 ? "start" : "start again", model_.Start(), Observe(f, 0, 0));
        started = true;
        if (!broken.empty()) return;
        answering = actions_[next_];
        Step(f);
      });
    }
    Program program({f.process, f.gui, f.boxes, drive_.files(), f.processes, f.registry, f.shell});
    const int exitCode = program.Run();
    if (!broken.empty()) return;
    if (!started) {
      Record("start", {"(c) the program ended before a click could reach it"});
    } else if (!model_.running() && (exitCode != 0 || !f.gui.destroyed)) {
      Record("end", {"(c) the program did not end with exit code 0: " + std::to_string(exitCode)});
    }
  }

  void Step(FakePlatform& f) {
    const Action action = actions_[next_];
    const size_t logFrom = f.log.size(), boxesFrom = f.boxes.shown.size();
    if (Enabled(f, IsOptimize(action) ? kOptimizeId : kRestoreId))
      f.gui.Click(IsOptimize(action) ? kOptimizeId : kRestoreId)();
    const Outcome expected = model_.Click(action);
    Check(NameOf(action), expected, Observe(f, logFrom, boxesFrom));
    ++next_;
  }

  Outcome Observe(const FakePlatform& f, size_t logFrom, size_t boxesFrom) const {
    Outcome seen;
    for (size_t i = boxesFrom; i < f.boxes.shown.size(); ++i) {
      const ShownBox& box = f.boxes.shown[i];
      seen.notices.push_back(Notice(static_cast<int>(box.style & 0xFF), box.text.c_str()));
    }
    seen.optimizeOn = Enabled(f, kOptimizeId);
    seen.restoreOn = Enabled(f, kRestoreId);
    seen.ends = Closing(f, logFrom);
    return seen;
  }

  void Check(const std::string& step, const Outcome& expected, const Outcome& seen) {
    ++stepsChecked;
    Record(step,
           Compare(model_, expected, {seen, {drive_.Look(0), drive_.Look(1)}, drive_.Outside()},
                   outsideBefore_));
  }

  // Notes the step and what it broke (nothing when every invariant held).
  void Record(const std::string& step, const Lines& found) {
    steps += (steps.empty() ? "" : ", ") + step;
    broken = found;
  }

  // The button's state from the log of this run; both are created enabled.
  static bool Enabled(const FakePlatform& f, int id) {
    const std::string suffix = " " + std::to_string(id);
    bool enabled = true;
    for (const std::string& line : f.log) {
      if (line == "EnableControl" + suffix || line == "DisableControl" + suffix)
        enabled = line[0] == 'E';
    }
    return enabled;
  }

  // The program asked for its window's destruction since log line `from`.
  static bool Closing(const FakePlatform& f, size_t from) {
    return std::find(f.log.begin() + static_cast<long>(from), f.log.end(), "PostPrivateClose") !=
           f.log.end();
  }

  Drive drive_;
  Model model_;
  std::vector<Action> actions_;
  Lines outsideBefore_;
  size_t next_ = 0;
};

// What one state pair broke: the shortest steps that show it, and how many sequences did.
struct Report {
  std::string steps;
  int sequences = 0;
};

// Every state pair, every sequence of three clicks. A broken invariant is reported once per state
// pair and what broke, with the shortest steps that lead to it (longer sequences repeat it).
TEST(SwitchModel, EveryStatePairAndSequenceKeepsTheInvariants) {
  int sequences = 0, steps = 0, failed = 0;
  std::map<std::string, Report> reports;  // "Cross …, Cross111 …\n    what broke" → steps
  for (FolderState cross : kAllStates) {
    for (FolderState backup : kAllStates) {
      for (const std::vector<Action>& actions : AllSequences(kSequenceLength)) {
        Sequence sequence(cross, backup, actions);
        sequence.Run();
        ++sequences;
        steps += sequence.stepsChecked;
        if (sequence.broken.empty()) continue;
        ++failed;
        std::string key = std::string("Cross ") + NameOf(cross) + ", Cross111 " + NameOf(backup);
        for (const std::string& line : sequence.broken) key += "\n    " + line;
        Report& report = reports[key];
        if (report.steps.empty() || sequence.steps.size() < report.steps.size())
          report.steps = sequence.steps;
        ++report.sequences;
      }
    }
  }
  std::cout << "switch model over the fakes: " << sequences << " state/action sequences ("
            << std::size(kAllStates) << " x " << std::size(kAllStates) << " state pairs x "
            << AllSequences(kSequenceLength).size() << " sequences of " << kSequenceLength
            << " clicks), " << steps << " steps checked; " << failed
            << " sequences broke an invariant\n";
  std::ostringstream out;
  size_t shown = 0;
  for (const auto& [what, report] : reports) {
    if (++shown > kReportedAtMost) break;
    const std::string::size_type cut = what.find('\n');
    out << what.substr(0, cut) << " | " << report.steps << " (" << report.sequences << " sequences)"
        << what.substr(cut) << "\n";
  }
  if (reports.size() > kReportedAtMost)
    out << "... and " << reports.size() - kReportedAtMost << " more\n";
  EXPECT_TRUE(reports.empty()) << out.str();
}

// ---- Another program during the deletion ----
// The state pairs where a click deletes a tree, the other folder being what the click keeps:
// another program makes each move of tests/fakes/adversary.h (links into a mirror of the tree
// outside the game, the kept folder moved into the tree) before each call the click makes up to
// its rename. The program must still end the click, and nothing outside the folder it deletes,
// the kept folder included, may be listed, opened or removed.

struct RaceScene {
  FolderState cross, backup;
  Action action;  // 还原, or 优化 answered 是
};

constexpr RaceScene kRaceScenes[] = {
    {FolderState::Files, FolderState::Files, Action::Restore},
    {FolderState::HoldsLink, FolderState::Files, Action::Restore},
    {FolderState::HoldsReadOnly, FolderState::Files, Action::Restore},
    {FolderState::HoldsHeldFile, FolderState::Files, Action::Restore},
    {FolderState::Files, FolderState::LinkIntoOther, Action::Restore},
    {FolderState::Files, FolderState::Files, Action::OptimizeYes},
    {FolderState::Files, FolderState::HoldsLink, Action::OptimizeYes},
    {FolderState::Files, FolderState::HoldsReadOnly, Action::OptimizeYes},
    {FolderState::LinkIntoOther, FolderState::Files, Action::OptimizeYes},
};
constexpr size_t kClickCallBudget = 2000;

struct RaceRun {
  size_t calls = 0;    // the click's, undisturbed, up to the rename after the deletion
  bool moved = false;  // there was a move to make
  std::string what;
  Lines broken;
};

struct Unending {};

// The program started on the scene; its one click with move `index` made before the click's
// call `boundary` (none when `boundary` is past the end).
RaceRun RunRace(const RaceScene& scene, size_t boundary, size_t index) {
  const int deleted = scene.action == Action::Restore ? 0 : 1, kept = 1 - deleted;
  Drive drive(scene.cross, scene.backup);
  drive.AddMirror(deleted);
  FakeFileSystem& fs = drive.files();
  const adversary::OutsideWatch outside(fs, SlotPath(deleted));
  FakePlatform f;
  f.registry.keys[kUninstallKey]["InstallSource"] = {platform::kRegSz, kGame};
  f.boxes.whileShown = [&] {
    const bool question = (f.boxes.shown.back().style & 0xF) == platform::kMbYesNo;
    f.boxes.answers = {question ? kIdYes : kIdOk};
  };
  size_t from = 0;
  bool clicking = false;
  RaceRun run;
  f.gui.userActions = {[&] {
    from = fs.calls.size();
    clicking = true;
    f.gui.Click(scene.action == Action::Restore ? kRestoreId : kOptimizeId)();
    const auto rename = std::find_if(fs.calls.begin() + static_cast<long>(from), fs.calls.end(),
                                     [](const std::string& c) { return c.rfind("MoveFileTo", 0) == 0; });
    run.calls = static_cast<size_t>(rename - fs.calls.begin()) - from;
    clicking = false;
  }};
  fs.beforeCall = [&] {
    if (!clicking || fs.calls.size() - from != boundary) {
      if (clicking && fs.calls.size() - from > kClickCallBudget) throw Unending();
      return;
    }
    const auto moves = adversary::MovesOn(fs, SlotPath(deleted), Drive::MirrorOf(deleted),
                                          Drive::MirrorOf(deleted) + "\\x.dll", SlotPath(kept));
    if (index >= moves.size()) return;
    run.moved = true;
    run.what = moves[index].what + (moves[index].make(fs) ? "" : " (refused)");
  };
  Program program({f.process, f.gui, f.boxes, fs, f.processes, f.registry, f.shell});
  try {
    program.Run();
  } catch (const Unending&) {
    run.broken.push_back("the click did not end");
  }
  for (const std::string& reached : outside.Reached(fs)) run.broken.push_back(reached);
  return run;
}

TEST(SwitchModel, AnotherProgramDuringADeletionReachesNothingOutsideIt) {
  int runs = 0;
  std::ostringstream out;
  for (const RaceScene& scene : kRaceScenes) {
    const size_t calls = RunRace(scene, kClickCallBudget, 0).calls;
    for (size_t boundary = 0; boundary < calls; ++boundary) {
      for (size_t index = 0;; ++index) {
        const RaceRun run = RunRace(scene, boundary, index);
        if (!run.moved) break;
        ++runs;
        if (run.broken.empty()) continue;
        out << "Cross " << NameOf(scene.cross) << ", Cross111 " << NameOf(scene.backup) << ", "
            << NameOf(scene.action) << ": before call " << boundary << ", " << run.what << ":";
        for (const std::string& line : run.broken) out << " " << line << ";";
        out << "\n";
      }
    }
  }
  std::cout << "switch model with another program: " << runs << " runs over "
            << std::size(kRaceScenes) << " state pairs\n";
  EXPECT_EQ(out.str(), "");
}

}  // namespace
