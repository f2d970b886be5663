#pragma once
// What every test program of the Windows bundle does before its first case: GoogleTest's flags,
// the host (tests/e2e/host.h), the check that it runs with administrator rights, and the game's
// uninstall entry kept aside.
//
// The tests write the game's uninstall entry under HKEY_LOCAL_MACHINE. On a machine with the game
// installed that entry is the player's: before the first case the machine's own InstallSource is
// copied into a key of its own ("...\Uninstall\KestrovaTestsKeptAside") and deleted, so that
// every case starts from a machine without the game; after the last case the value, or its
// absence, and the key's absence are put back. A run that ended before that (killed, crashed)
// left the copy: the next run puts it back first.

namespace e2e {

/// Call first in main. False, with the reason printed, when the tests can't run here: Kestrova.exe
/// asks for administrator rights and the tests write HKEY_LOCAL_MACHINE, so on Windows the process
/// must be elevated (an administrator prompt).
bool StartTestRun(int* argc, char** argv);

}  // namespace e2e
