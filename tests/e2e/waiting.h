#pragma once
// Waiting in the end-to-end tests: every wait polls until a deadline; none sleeps a fixed time.

#include <chrono>
#include <functional>

namespace e2e {

using Millis = std::chrono::milliseconds;
constexpr Millis kDeadline{5000};
// For a program's first window (the main window or the folder dialog): the first start after
// Wine's server has gone took over 5 s on a busy machine. A deadline costs nothing while things
// work.
constexpr Millis kStartDeadline{15000};

/// Polls `ready` until it answers true (true) or the deadline passes (false).
bool WaitUntil(const std::function<bool()>& ready, Millis deadline = kDeadline);
/// Watches `holds` for `period`; false as soon as it fails. For what must not happen.
bool StaysTrue(const std::function<bool()>& holds, Millis period);

}  // namespace e2e
