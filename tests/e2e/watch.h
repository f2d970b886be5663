#pragma once
// Callbacks the harness makes, so that a watcher (the e2e driver's outside guard) can tell the
// program's changes from the test's own. Empty where nothing watches.

#include <windows.h>

#include <functional>
#include <string>

namespace e2e {

struct Watchers {
  std::function<void(const std::string& exePath)> programStarting;  // before CreateProcessA
  std::function<void(const std::string& exePath, HANDLE process)> programStarted;
  std::function<void()> programEnded;  // a Process saw its program end, or ended it
  std::function<void(const std::string& path)> changedByTest;  // after a fixture's change
  std::function<void(const std::string& gameFolder, bool live)> gameFolder;  // made / going
};
inline Watchers& Watch() {
  static Watchers watchers;
  return watchers;
}

}  // namespace e2e
