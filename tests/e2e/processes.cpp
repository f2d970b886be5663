/*
 * Starts and tracks the driver's child processes. Process owns a PROCESS_INFORMATION; a zeroed
 * info_ marks a process that did not start or was moved from, and every member checks Started()
 * first. The Watch() hooks are called, when they are set, around a start, an end and a folder
 * change. RunToEnd starts a command, waits for it and closes its handles before returning.
 * NamedSleeper copies sleeper.exe into a fresh temp folder under a chosen name and runs it, and
 * ScopedVariable saves and restores one environment variable.
 */
#include "tests/e2e/processes.h"

#include "tests/e2e/disk.h"
#include "tests/e2e/watch.h"

namespace e2e {

std::string DriverFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder = path;
  // The result ends before the last backslash; with no backslash, npos keeps the whole path.
  return folder.substr(0, folder.find_last_of('\\'));
}

Process::Process(const std::string& exePath) {
  if (Watch().programStarting) Watch().programStarting(exePath);
  // The path is quoted so that spaces in it stay one argument; CreateProcessA needs a writable
  // buffer, hence data() on a copy.
  std::string commandLine = "\"" + exePath + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessA(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info_)) {
    // Zeroing keeps Started() false after a failed start.
    info_ = {};
  } else if (Watch().programStarted) {
    Watch().programStarted(exePath, info_.hProcess);
  }
}

// The source is zeroed, so its destructor does nothing.
Process::Process(Process&& other) noexcept : info_(other.info_) { other.info_ = {}; }

Process::~Process() {
  if (!Started()) return;
  // The process is killed before its handles are closed, since Kill waits on hProcess.
  Kill();
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
  if (Watch().programEnded) Watch().programEnded();
}

bool Process::Running() const {
  // A zero wait answers at once: WAIT_TIMEOUT means the process has not ended.
  return Started() && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> Process::WaitForExit(Millis deadline) const {
  if (!Started() ||
      WaitForSingleObject(info_.hProcess, static_cast<DWORD>(deadline.count())) != WAIT_OBJECT_0)
    return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  if (Watch().programEnded) Watch().programEnded();
  return code;
}

void Process::Kill() {
  if (!Running()) return;
  TerminateProcess(info_.hProcess, 1);
  // The wait of up to kDeadline lets the termination complete before Kill returns.
  WaitForSingleObject(info_.hProcess, static_cast<DWORD>(kDeadline.count()));
}

Process StartKestrova() { return Process(DriverFolder() + "\\Kestrova.exe"); }

std::optional<DWORD> RunToEnd(std::string commandLine, const std::string& folder,
                              Millis deadline) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // With no application name, the first token of `commandLine` names the program.
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                      nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &started))
    return std::nullopt;
  std::optional<DWORD> code;
  if (WaitForSingleObject(started.hProcess, static_cast<DWORD>(deadline.count())) ==
      WAIT_OBJECT_0) {
    DWORD exitCode = 0;
    GetExitCodeProcess(started.hProcess, &exitCode);
    code = exitCode;
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return code;
}

NamedSleeper::NamedSleeper(const std::string& exeName)
    : folder_(FreshTempFolder("kestrova-sleeper-")), path_(folder_ + "\\" + exeName) {
  // The process is started only if the copy succeeded; otherwise process_ stays empty.
  if (CopyFileA((DriverFolder() + "\\sleeper.exe").c_str(), path_.c_str(), FALSE))
    process_.emplace(path_);
  if (Watch().changedByTest) Watch().changedByTest(folder_);
}

NamedSleeper::~NamedSleeper() {
  // The process is ended and its handles are closed first, because Windows refuses to delete the
  // file of a running program.
  process_.reset();
  DeleteFileA(path_.c_str());
  RemoveDirectoryA(folder_.c_str());
  if (Watch().changedByTest) Watch().changedByTest(folder_);
}

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name) {
  // With no buffer, the call returns the size including the NUL; the second call returns the
  // length without it, so "abc" gives 4, then 3 after the resize.
  const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  if (size > 0) {
    std::string earlier(size, '\0');
    earlier.resize(GetEnvironmentVariableA(name, earlier.data(), size));
    earlier_ = earlier;
  }
  SetEnvironmentVariableA(name, value.c_str());
}

ScopedVariable::~ScopedVariable() {
  // A null value deletes the variable when there was none before.
  SetEnvironmentVariableA(name_.c_str(), earlier_ ? earlier_->c_str() : nullptr);
}

}  // namespace e2e
