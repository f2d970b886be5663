// The Windows-side tests' entry: GoogleTest with the host chosen and the game's entry kept aside.
#include <gtest/gtest.h>

#include "tests/e2e/test_run.h"

int main(int argc, char** argv) {
  if (!e2e::StartTestRun(&argc, argv)) return 2;
  return RUN_ALL_TESTS();
}
