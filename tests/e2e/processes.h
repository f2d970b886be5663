#pragma once
// Processes the end-to-end tests start: copies of Kestrova.exe, stand-ins for the game clients,
// and commands run to their end; and the environment the programs they start inherit.

#include <windows.h>

#include <optional>
#include <string>

#include "tests/e2e/waiting.h"

namespace e2e {

/// The folder of the driver; Kestrova.exe and sleeper.exe are built beside it.
std::string DriverFolder();

/// A process started by the driver; killed when the object goes if it still runs.
class Process {
 public:
  /// Starts `exePath`; Started() tells whether CreateProcessA succeeded.
  explicit Process(const std::string& exePath);
  ~Process();
  Process(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  Process& operator=(Process&&) = delete;

  bool Started() const { return info_.hProcess != nullptr; }
  DWORD Id() const { return info_.dwProcessId; }
  bool Running() const;
  /// Waits for the process to end: its exit code, or nothing at the deadline.
  std::optional<DWORD> WaitForExit(Millis deadline = kDeadline) const;
  /// Ends the process at once (TerminateProcess) and waits until it is gone.
  void Kill();

 private:
  PROCESS_INFORMATION info_{};
};

/// Starts a copy of Kestrova.exe from beside the driver.
Process StartKestrova();

/// Runs `commandLine` as another process, without a console window, in `folder` (the driver's
/// current folder when empty), and waits for it to end: its exit code, or nothing when it did
/// not start or did not end within the deadline.
std::optional<DWORD> RunToEnd(std::string commandLine, const std::string& folder = "",
                              Millis deadline = kDeadline);

/// A copy of sleeper.exe running under the file name `exeName` (a game client's, say); killed and
/// deleted when the object goes.
class NamedSleeper {
 public:
  explicit NamedSleeper(const std::string& exeName);
  ~NamedSleeper();
  NamedSleeper(const NamedSleeper&) = delete;
  NamedSleeper& operator=(const NamedSleeper&) = delete;
  const Process& process() const { return *process_; }

 private:
  std::string folder_;
  std::string path_;
  std::optional<Process> process_;
};

/// Sets an environment variable of the driver (so of the Kestrova it starts) for the object's
/// lifetime, and then gives it back its earlier value, or none, however the case ended.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> earlier_;
};

}  // namespace e2e
