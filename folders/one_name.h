#pragma once
// The rule a listed name must meet before it is joined to its folder's path. Apart from the folder
// operations because it needs nothing of the platform: the Windows-side tests and the end-to-end
// driver, which do not link the program's logic, walk their trees by it too.

#include <string>

/// Whether a listed name, joined to its folder by a backslash, names that entry and nothing else.
bool IsOneName(const std::string& name);
