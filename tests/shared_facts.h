#pragma once
// What several test programs state about the game and build their expectations with, written
// once. Kept apart from texts/texts.h on purpose: a slip there shows as a failure instead of being
// copied into the tests.

#include <string>
#include <vector>

namespace facts {

/// The uninstall entries' key below HKEY_LOCAL_MACHINE as a 32-bit program names it, and the
/// game's entry in it.
inline const std::string kUninstallParent =
    "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline const std::string kGameEntry = "英雄联盟";
inline const std::string kUninstallKey = kUninstallParent + "\\" + kGameEntry;

using Lines = std::vector<std::string>;

/// `first` followed by `more`.
inline Lines Then(Lines first, const Lines& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

}  // namespace facts
