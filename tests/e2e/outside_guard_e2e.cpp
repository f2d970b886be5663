// The outside guard itself: a change outside Cross and Cross111 while Kestrova runs, made other
// than through the test's fixtures (as only the program would), is reported when the program
// ends; the same change inside Cross is not.
#include <gtest/gtest-spi.h>

#include <optional>
#include <string>

#include "tests/e2e/disk.h"
#include "tests/e2e/processes.h"
#include "tests/e2e/registry.h"
#include "tests/e2e/screen.h"

namespace e2e {
namespace {

// EXPECT_NONFATAL_FAILURE takes no local variables: the program under watch lives here.
std::optional<Process> watched;

void EndWatchedProgram() { watched.reset(); }

TEST(OutsideGuard, ReportsWhatChangedOutsideCrossAndCross111WhileTheProgramRan) {
  GameFolder game;
  game.AddFile("英雄联盟卸载.exe");
  game.AddFile("Cross\\a.dll", "a");
  game.AddFile("..\\outside\\keep.txt", "keep");
  const InstallSourceEntry entry(game.Path());

  watched.emplace(StartKestrova());
  ASSERT_TRUE(WaitForMainWindow(*watched));
  DeleteFileA((game.Path() + "\\Cross\\a.dll").c_str());
  EndWatchedProgram();  // inside Cross: nothing to report

  watched.emplace(StartKestrova());
  ASSERT_TRUE(WaitForMainWindow(*watched));
  DeleteFileA((game.Path() + "\\..\\outside\\keep.txt").c_str());
  EXPECT_NONFATAL_FAILURE(EndWatchedProgram(), "gone: ");
}

}  // namespace
}  // namespace e2e
