#pragma once
// One state pair and one sequence of clicks run on a program beside the model of
// tests/model/switch_model.h, compared with it after the start-up and after each click. A driver
// lends the program and its disk: the whole program over the fakes
// (tests/unit/switch_model_test.cpp) or the real Kestrova.exe on disk
// (tests/e2e/switch_model_e2e.cpp). A click on a disabled button is not made (a person can't, and
// it would do nothing); after the program has ended the player starts it again and the next click
// goes to the new copy, whose buttons follow from the folders. The run stops at the first step
// that breaks an invariant; every invariant broken there is reported.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/model/switch_model.h"

namespace switch_model {

/// A running copy of the program, as a driver works it.
class Copy {
 public:
  virtual ~Copy() = default;
  /// What the start-up showed: the buttons, and whatever notices and end it brought.
  virtual Outcome Started() = 0;
  /// Clicks the button of `action` if it is enabled, answers each notice as `action` says and
  /// tells what the step showed. `expected` says how many notices to wait for and whether the
  /// program should end.
  virtual Outcome Click(Action action, const Outcome& expected) = 0;
};

/// How a copy of the program ended: by itself or not, and with which exit code.
struct CopyEnd {
  bool byItself = false;  // its window destroyed and its loop ended, not stopped by the driver
  int exitCode = 0;
};

/// The program and the disk it works on.
class Driver {
 public:
  virtual ~Driver() = default;
  /// Whether the driver sees a notice's style; if not, notices are compared by their texts.
  virtual bool SeesNoticeStyles() const = 0;
  /// Starts a copy of the program and hands it to `step` for as long as `step` answers true and
  /// the copy runs; then stops it, if it still runs.
  virtual CopyEnd RunCopy(const std::function<bool(Copy&)>& step) = 0;
  /// What Cross (0) or Cross111 (1) is now.
  virtual Seen Look(int slot) = 0;
  /// Everything outside Cross and Cross111, with contents, sorted.
  virtual std::vector<std::string> Outside() = 0;
};

class SequenceRun {
 public:
  SequenceRun(FolderState cross, FolderState backup, std::vector<Action> actions)
      : model_(FixtureOf(cross, kSlotNames[0]).slot, FixtureOf(backup, kSlotNames[1]).slot),
        actions_(std::move(actions)) {}

  int stepsChecked = 0;
  std::string steps;  // the steps so far: "start, 还原, start again, 优化→是"
  std::vector<std::string> broken;

  /// Runs the whole sequence on `driver`'s program, as many copies of it as it takes.
  void Run(Driver& driver) {
    outsideBefore_ = driver.Outside();
    while (broken.empty() && next_ < actions_.size()) {
      bool started = false;
      const CopyEnd end = driver.RunCopy([&](Copy& copy) {
        if (!started) {
          started = true;
          Check(driver, next_ == 0 ? "start" : "start again", model_.Start(), copy.Started());
          if (!broken.empty()) return false;
        }
        const Action action = actions_[next_++];
        const Outcome expected = model_.Click(action);
        Check(driver, NameOf(action), expected, copy.Click(action, expected));
        return broken.empty() && next_ < actions_.size() && model_.running();
      });
      if (!broken.empty()) return;
      if (!started) {
        Record("start", {"(c) the program ended before a click could reach it"});
      } else if (!model_.running() && (!end.byItself || end.exitCode != 0)) {
        Record("end", {"(c) the program did not end with exit code 0: " +
                       std::to_string(end.exitCode)});
      }
    }
  }

 private:
  void Check(Driver& driver, const std::string& step, const Outcome& expected,
             const Outcome& seen) {
    ++stepsChecked;
    const Observation observed{seen, {driver.Look(0), driver.Look(1)}, driver.Outside()};
    Record(step, Compare(model_, expected, observed, outsideBefore_, driver.SeesNoticeStyles()));
  }

  // Notes the step and what it broke (nothing when every invariant held).
  void Record(const std::string& step, const std::vector<std::string>& found) {
    steps += (steps.empty() ? "" : ", ") + step;
    broken = found;
  }

  Model model_;
  std::vector<Action> actions_;
  std::vector<std::string> outsideBefore_;
  size_t next_ = 0;
};

}  // namespace switch_model
