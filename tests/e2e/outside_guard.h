#pragma once
// The promise every end-to-end scenario is held to: Kestrova changes nothing outside the Cross
// and Cross111 of the install folder it works on.

namespace e2e {

/// Adds the check to every test of this run; call once, after testing::InitGoogleTest.
///
/// From the moment a Kestrova starts, the test drive (the temporary folder: every game folder,
/// every folder a test makes beside one, every copy of a program) is listed with each file's
/// contents, leaving out the Cross and Cross111 of each folder the program may take for the
/// install folder (the registry's InstallSource as the program reads it, and every live game
/// folder, which the folder dialog may be given). The listing is compared when a game folder is
/// about to go and at the end of the test. What the test itself changes through GameFolder is
/// taken into the listing as it happens. The one change allowed besides: new empty folders along
/// the path to such a Cross, which creating Cross makes (MakeSureDirectoryPathExists creates
/// every missing folder of the path, and reads it byte by byte, so a double-byte character whose
/// second byte is 0x5C ends one of them).
void InstallOutsideGuard();

}  // namespace e2e
