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
// unique over the drive, stands for its content.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/global_texts.h"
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

  platform::FileSystem& files() { return files_; }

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
    ReleaseGlobalTexts();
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

}  // namespace
