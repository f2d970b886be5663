#pragma once
// The usual start of an end-to-end scenario, and how parameterised cases are named.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/disk.h"
#include "tests/e2e/processes.h"
#include "tests/e2e/registry.h"

namespace e2e {

/// A game folder with its uninstaller, whose Cross and Cross111 each hold a file (so both buttons
/// are enabled), named in the registry. StartApp() starts Kestrova and waits for its window;
/// copies still running at the end are killed.
class AppTest : public ::testing::Test {
 protected:
  AppTest();
  /// Starts a copy of Kestrova and waits for its window; the failure says what was seen instead.
  HWND StartApp();

  GameFolder game_;
  std::optional<InstallSourceEntry> entry_;
  std::vector<Process> apps_;
};

/// Names each case of a parameterised test after its row's `name`, which must be made of letters,
/// digits and underscores.
template <typename Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

}  // namespace e2e
