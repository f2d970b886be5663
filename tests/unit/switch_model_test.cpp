// Every state of Cross and Cross111 (tests/model/switch_model.h) and every sequence of three
// clicks, run through the whole program over the fakes beside the reference model
// (tests/model/sequence_run.h), compared after the start-up and after each click:
//   (a) nothing outside Cross and Cross111 changed;
//   (b) every file the player had is still in Cross or Cross111, unless the design deleted it;
//   (c) the notices, the buttons and whether the program ends are the model's;
//   (d) Cross and Cross111 are what the model makes of them (kind, entries).
// The fake holds no bytes: a file's name, unique over the drive, stands for its content. Where a
// click deletes a tree, another program also acts before each of its calls (last test).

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
#include "tests/model/sequence_run.h"
#include "tests/shared_facts.h"

namespace {

using namespace switch_model;
using facts::kUninstallKey;
using facts::Lines;
using platform::kIdCancel, platform::kIdNo, platform::kIdOk, platform::kIdYes;

const std::string kDrive = "D:";
const std::string kGame = kDrive + "\\" + kGameFolder;
constexpr int kSequenceLength = 3;
constexpr size_t kReportedAtMost = 40;

std::string SlotPath(int slot) { return kGame + "\\" + kSlotNames[slot]; }

std::string LeafOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

ui::Control ButtonOf(Action action) {
  return IsOptimize(action) ? ui::Control::OptimizeButton : ui::Control::RestoreButton;
}

// The program over the fakes, the game folder named in the registry; the question is answered as
// `answer` gives, every other notice with OK.
struct Fakes : FakePlatform {
  explicit Fakes(std::function<int()> answer) {
    registry.keys[kUninstallKey]["InstallSource"] = {platform::kRegSz, kGame};
    boxes.whileShown = [this, answer] {
      const bool question = (boxes.shown.back().style & 0xF) == platform::kMbYesNo;
      boxes.answers = {question ? answer() : kIdOk};
    };
  }
};

int AnswerTo(Action action) {
  if (action == Action::OptimizeYes) return kIdYes;
  return action == Action::OptimizeNo ? kIdNo : kIdCancel;
}

// One run of the program over the fakes, each notice answered as the click being made says.
class FakeCopy : public Copy {
 public:
  Fakes fakes{[this] { return AnswerTo(answering_); }};

  Outcome Started() override { return Observe(0, 0); }

  Outcome Click(Action action, const Outcome&) override {
    const size_t boxesFrom = fakes.boxes.shown.size();
    const int closesFrom = fakes.gui.privateClosesPosted;
    answering_ = action;
    if (fakes.gui.IsEnabled(ButtonOf(action))) fakes.gui.Click(ButtonOf(action))();
    return Observe(boxesFrom, closesFrom);
  }

 private:
  Outcome Observe(size_t boxesFrom, int closesFrom) const {
    Outcome seen;
    const facts::Notices shown = fakes.boxes.Notices();
    seen.notices.assign(shown.begin() + static_cast<long>(boxesFrom), shown.end());
    seen.optimizeOn = fakes.gui.IsEnabled(ui::Control::OptimizeButton);
    seen.restoreOn = fakes.gui.IsEnabled(ui::Control::RestoreButton);
    seen.ends = fakes.gui.privateClosesPosted > closesFrom;  // it asked for its window's end
    return seen;
  }

  Action answering_ = Action::OptimizeYes;
};

// The drive over the fake file system, and the program run on it: the fakes' driver of the model.
class Drive : public Driver {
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

  bool SeesNoticeStyles() const override { return true; }

  // A user acts only while the program waits for input, and not once it asked for its end.
  CopyEnd RunCopy(const std::function<bool(Copy&)>& step) override {
    FakeCopy copy;
    Fakes& f = copy.fakes;
    f.gui.whenIdle = [&] { return f.gui.privateClosesPosted == 0 && step(copy); };
    Program program({f.process, f.gui, f.boxes, files_, f.processes, f.registry, f.shell});
    const int exitCode = program.Run();
    return {f.gui.destroyed, exitCode};
  }

  Seen Look(int slot) override {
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
  Lines Outside() override {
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
        Drive drive(cross, backup);
        SequenceRun sequence(cross, backup, actions);
        sequence.Run(drive);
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
  Fakes f([] { return kIdYes; });
  size_t from = 0;
  bool clicking = false;
  RaceRun run;
  f.gui.userActions = {[&] {
    from = fs.calls.size();
    clicking = true;
    f.gui.Click(ButtonOf(scene.action))();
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
