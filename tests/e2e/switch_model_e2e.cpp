// The reference model of tests/model/switch_model.h against the real Kestrova.exe, through the
// sequence run of tests/model/sequence_run.h: on Windows every state pair with every three-click
// sequence; under Wine a named, stable sample of them. After the start-up and after each click
// the invariants are checked as they are over the fakes: (a) nothing outside Cross and Cross111
// changed, with contents; (b) no file of the player lost that the design keeps; (c) the notices
// (by text: their icons are proved by the switch scenarios), the buttons, and whether the program
// ends; (d) what Cross and Cross111 are. Wine's BM_CLICK would fire even on a disabled button, so
// the button's state is read first. Links are junctions (under Wine, Unix symbolic links).
//
// The Wine sample leaves out every sequence that asks Wine 8 for something it does unlike
// Windows, as the model tells (WineLimits): removing a link (Wine opens a link as the folder it
// points to, so the deletion leaves it), renaming a link (MoveFileA moves its target), renaming a
// folder around a file another program holds open (Wine allows it, Windows refuses), and a link
// that leads to no folder (Wine reads it as a file or as nothing). Under Wine those are proved
// over the fakes only (tests/unit/switch_model_test.cpp); on Windows this runs them.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/disk.h"
#include "tests/e2e/notices.h"
#include "tests/e2e/processes.h"
#include "tests/e2e/registry.h"
#include "tests/e2e/screen.h"
#include "tests/model/sequence_run.h"

namespace e2e {
namespace {

using namespace switch_model;
using Lines = std::vector<std::string>;

constexpr int kSequenceLength = 3;
// The sample: of the 64 sequences of state pair number n (Cross state major, both in the model's
// order), those numbered p with (p + n) % kSampleEvery == 0 that Wine can show; the first one Wine
// can show when that leaves none.
constexpr int kSampleEvery = 16;
constexpr Millis kNoMoreNotices{300};
constexpr int kReportedAtMost = 20;

std::string UnixPath(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

bool SameOrBelow(const std::string& path, const std::string& folder) {
  return path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '\\' ||
          path[folder.size()] == '=');
}

// A copy of the real Kestrova.exe, clicked and answered as the player would.
class DiskCopy : public Copy {
 public:
  DiskCopy() : app(DriverFolder() + "\\Kestrova.exe"), window_(WaitForMainWindow(app)) {}

  Process app;

  Outcome Started() override {
    Outcome seen;
    if (window_) seen = Buttons();
    else seen.notices = {{0, "(no main window)"}};
    return seen;
  }

  Outcome Click(Action action, const Outcome& expected) override {
    HWND button =
        ControlOf(window_, IsOptimize(action) ? ids::kOptimizeButton : ids::kRestoreButton);
    Outcome seen = Buttons();
    if (IsWindowEnabled(button)) {
      PostMessageA(button, BM_CLICK, 0, 0);
      seen.notices = AnswerNotices(action, expected.notices.size(), seen);
    }
    if (expected.ends) {
      seen.ends = app.WaitForExit() == std::optional<DWORD>(0);
    } else {
      seen.ends = !app.Running();  // AnswerNotices has waited a while for the end already
      if (!seen.ends) {
        const Outcome now = Buttons();
        seen.optimizeOn = now.optimizeOn;
        seen.restoreOn = now.restoreOn;
      }
    }
    return seen;
  }

 private:
  // Answers each notice as the step's player would; the buttons are read while each is open,
  // before a failure can end the program. Stops once no further notice comes. The notices'
  // styles are not read.
  facts::Notices AnswerNotices(Action action, size_t expected, Outcome& buttons) {
    facts::Notices notices;
    while (notices.size() <= expected + 1) {
      HWND box = notices.size() < expected ? WaitForNotice(app.Id())
                                           : WaitForNotice(app.Id(), kNoMoreNotices);
      if (!box) break;
      const Outcome now = Buttons();
      buttons.optimizeOn = now.optimizeOn;
      buttons.restoreOn = now.restoreOn;
      notices.push_back({0, NoticeText(box)});
      Answer(box, action);
      WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); });
    }
    return notices;
  }

  // "Closed": Wine closes the question (IDCANCEL); Windows offers no way to close a Yes/No box
  // without an answer, so there the player, refused, answers No, which the model takes alike.
  static void Answer(HWND box, Action action) {
    if (NoticeButtons(box) != std::vector<int>{IDYES, IDNO}) return AnswerNotice(box, IDOK);
    if (action == Action::OptimizeClosed) {
      PostMessageA(box, WM_CLOSE, 0, 0);
      if (UnderWine()) return;
      if (!StaysTrue([&] { return IsWindow(box) && IsWindowVisible(box); }, kNoMoreNotices))
        return;  // closed after all
    }
    AnswerNotice(box, action == Action::OptimizeYes ? IDYES : IDNO);
  }

  Outcome Buttons() const {
    Outcome now;
    now.optimizeOn = IsWindowEnabled(ControlOf(window_, ids::kOptimizeButton)) != FALSE;
    now.restoreOn = IsWindowEnabled(ControlOf(window_, ids::kRestoreButton)) != FALSE;
    return now;
  }

  HWND window_;
};

// The temporary folder of one scenario stands for the drive: it holds the game folder, a file
// beside the game and the targets of the links. The real Kestrova.exe runs on it.
class ModelDrive : public Driver {
 public:
  ModelDrive(FolderState cross, FolderState backup) : entry_(game_.Path()) {
    ready = entry_.Written();
    game_.AddFile("英雄联盟卸载.exe", "uninstaller");
    game_.AddFile("Game.exe", "game");
    game_.AddFile("..\\other\\keep.txt", "keep");
    const FolderState states[] = {cross, backup};
    for (int slot = 0; slot < 2; ++slot)
      Add(kSlotNames[slot], FixtureOf(states[slot], kSlotNames[slot]));
    // Cross or Cross111 itself a link: one to the other is made once the other is there, a link
    // to outside first.
    for (const bool toTheOther : {false, true}) {
      for (int slot = 0; slot < 2; ++slot) {
        const Slot& s = FixtureOf(states[slot], kSlotNames[slot]).slot;
        if (s.kind == Slot::Link && (s.targetSlot >= 0) == toTheOther)
          Link(kSlotNames[slot], s.target);
      }
    }
  }

  // The held files are let go before the game folder, links and all, is removed.
  ~ModelDrive() { held_.clear(); }

  bool ready = true;  // the registry names the game, and every link could be made
  CantDo cant;        // why a link could not be made
  bool SeesNoticeStyles() const override { return false; }

  CopyEnd RunCopy(const std::function<bool(Copy&)>& step) override {
    DiskCopy copy;
    while (step(copy) && copy.app.Running()) {
    }
    const std::optional<DWORD> exitCode = copy.app.WaitForExit(Millis{0});
    return {exitCode.has_value(), static_cast<int>(exitCode.value_or(0))};
  }

  Seen Look(int slot) override {
    Seen seen;
    const std::string path = game_.Path() + "\\" + kSlotNames[slot];
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return seen;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      seen.kind = Slot::Link;
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      seen.kind = Slot::Folder;
      WalkTree(path, [&](const Found<char>& entry) {  // a link counts as an entry
        seen.hasEntries = true;
        if (!entry.IsFolder()) seen.files.insert(ReadWholeFile(entry.path));
        return true;
      });
    } else {
      seen.kind = Slot::File;
      seen.files.insert(ReadWholeFile(path));
    }
    return seen;
  }

  // Everything of the drive outside Cross and Cross111, with contents.
  Lines Outside() override {
    Lines outside;
    for (const std::string& entry : ContentsOf(Root())) {
      if (!SameOrBelow(entry, std::string(kGameFolder) + "\\Cross") &&
          !SameOrBelow(entry, std::string(kGameFolder) + "\\Cross111"))
        outside.push_back(entry);
    }
    return outside;
  }

 private:
  std::string Root() const { return game_.Path().substr(0, game_.Path().rfind('\\')); }

  void Add(const std::string& name, const Fixture& fixture) {
    for (const std::string& f : fixture.outsideFolders) game_.AddFolder("..\\" + f);
    for (const OutsideFile& f : fixture.outsideFiles) game_.AddFile("..\\" + f.path, f.content);
    const Slot& s = fixture.slot;
    if (s.kind == Slot::Folder) game_.AddFolder(name);
    if (s.kind == Slot::File) game_.AddFile(name, s.content);
    for (const Entry& e : s.entries) {
      const std::string at = name + "\\" + e.path;
      if (e.kind == Entry::FolderLink) Link(at, e.target);
      if (e.kind != Entry::FolderLink) game_.AddFile(at, e.content);
      const std::string full = game_.Path() + "\\" + at;
      if (e.kind == Entry::ReadOnlyFile) SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_READONLY);
      if (e.kind == Entry::HeldFile)
        held_.push_back(std::make_unique<HeldOpen>(full, FILE_SHARE_READ));
    }
  }

  // A junction at `relative` below the game folder to `target` below the drive.
  void Link(const std::string& relative, const std::string& target) {
    if (!cant.empty()) return;
    cant = game_.Make({{Shape::Junction, UnixPath(relative), "../" + UnixPath(target)}});
    ready = ready && cant.empty();
  }

  GameFolder game_;
  InstallSourceEntry entry_;
  std::vector<std::unique_ptr<HeldOpen>> held_;
};

// Whether Wine can show the sequence as Windows would: the model runs it alone and tells.
bool WineCanShow(FolderState cross, FolderState backup, const std::vector<Action>& actions) {
  Model model(FixtureOf(cross, kSlotNames[0]).slot, FixtureOf(backup, kSlotNames[1]).slot);
  for (Action action : actions) {
    if (!model.running()) model.Start();
    model.Click(action);
  }
  return !model.wineLimits().Any();
}

struct Sampled {
  FolderState cross, backup;
  std::vector<Action> actions;
};

std::vector<Sampled> WineSample() {
  std::vector<Sampled> sample;
  const std::vector<std::vector<Action>> sequences = AllSequences(kSequenceLength);
  int pair = 0;
  for (FolderState cross : kAllStates) {
    for (FolderState backup : kAllStates) {
      const size_t before = sample.size();
      for (size_t p = 0; p < sequences.size(); ++p) {
        if ((p + pair) % kSampleEvery == 0 && WineCanShow(cross, backup, sequences[p]))
          sample.push_back({cross, backup, sequences[p]});
      }
      for (size_t p = 0; p < sequences.size() && sample.size() == before; ++p) {
        if (WineCanShow(cross, backup, sequences[p]))
          sample.push_back({cross, backup, sequences[p]});
      }
      ++pair;
    }
  }
  return sample;
}

// Every state pair with every sequence.
std::vector<Sampled> Everything() {
  std::vector<Sampled> all;
  const std::vector<std::vector<Action>> sequences = AllSequences(kSequenceLength);
  for (FolderState cross : kAllStates) {
    for (FolderState backup : kAllStates) {
      for (const std::vector<Action>& actions : sequences) all.push_back({cross, backup, actions});
    }
  }
  return all;
}

// Proves the model's invariants on the real program, for every sequence on Windows and for the
// sample under Wine; prints how many sequences it checked and reports each that broke one, with
// its state pair and steps.
TEST(SwitchModelOnDisk, StatePairsAndSequencesKeepTheInvariants) {
  const std::vector<Sampled> sample = UnderWine() ? WineSample() : Everything();
  int checked = 0, reported = 0;
  for (const Sampled& s : sample) {
    ModelDrive drive(s.cross, s.backup);
    if (!drive.ready)
      GTEST_SKIP() << "can't make a link (" << drive.cant << ") or no registry (Cross "
                   << NameOf(s.cross) << ", Cross111 " << NameOf(s.backup) << ")";
    SequenceRun sequence(s.cross, s.backup, s.actions);
    sequence.Run(drive);
    ++checked;
    if (sequence.broken.empty() || ++reported > kReportedAtMost) continue;
    std::string broken;
    for (const std::string& line : sequence.broken) broken += "\n    " + line;
    ADD_FAILURE() << "Cross " << NameOf(s.cross) << ", Cross111 " << NameOf(s.backup) << " | "
                  << sequence.steps << broken;
  }
  std::printf(
      "switch model (%s): %d state/action sequences of %d clicks checked (%d state pairs); %d "
      "broke an invariant\n",
      UnderWine() ? "Wine's sample" : "all", checked, kSequenceLength,
      static_cast<int>(std::size(kAllStates) * std::size(kAllStates)), reported);
}

}  // namespace
}  // namespace e2e
