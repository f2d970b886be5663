/*
 * Polls predicates every 10 ms against a steady_clock deadline. StaysTrue reuses WaitUntil by
 * waiting for the predicate to fail, so a timeout there means success.
 */
#include "tests/e2e/waiting.h"

#include <thread>

namespace e2e {

namespace {

constexpr Millis kPollInterval{10};

}  // namespace

bool WaitUntil(const std::function<bool()>& ready, Millis deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

bool StaysTrue(const std::function<bool()>& holds, Millis period) {
  return !WaitUntil([&] { return !holds(); }, period);
}

}  // namespace e2e
