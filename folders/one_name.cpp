#include "folders/one_name.h"

#include <algorithm>
#include <cstring>

namespace {

// Code page 936: a lead byte and the trail byte after it are one character. A trail byte may be
// 0x5C, the backslash, which is then no separator.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// "CON", "nul.txt", "com1 .log": in any folder these name a device, not the entry.
bool NamesADevice(const std::string& name) {
  std::string base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

}  // namespace

// Windows never lists anything else, but Wine hands over Linux names as they stand, and Win32
// reads more than a name into a path: separators and the drive or stream colon, "." and "..",
// trailing dots and spaces (dropped, so "..." is the folder itself and "a." is "a"), wildcards in
// a search pattern, the characters no Windows name holds, and device names. A lead byte at the
// very end would take the backslash joined after it for its second byte.
bool IsOneName(const std::string& name) {
  if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
  for (std::string::size_type i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (IsLeadByte(c) && i + 1 == name.size()) return false;
    if (IsLeadByte(c) && IsTrailByte(name[i + 1])) {
      ++i;
      continue;
    }
    if (c < 0x20 || std::strchr("\\/:*?\"<>|", c) != nullptr) return false;
  }
  return !NamesADevice(name);
}

