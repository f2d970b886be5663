/*
 * Chooses the Host the tests use. ChooseHost strips any --host= argument and records the choice;
 * TheHost returns it. If ChooseHost never ran, TheHost falls back to Default: Wine's host when
 * ntdll exports wine_get_version, Win32's otherwise.
 */
#include "tests/e2e/host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace e2e {

namespace {

Host* chosen = nullptr;

Host& Default() { return UnderWine() ? WineHost() : Win32Host(); }

}  // namespace

bool UnderWine() {
  // Looked up once and kept, so the answer never changes during a run.
  static const bool wine =
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

bool CodePageIs936() { return GetACP() == 936; }

Host& TheHost() { return chosen ? *chosen : Default(); }

void ChooseHost(int* argc, char** argv) {
  const char* forced = nullptr;
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], "--host=", 7) == 0) forced = argv[i] + 7;
    else argv[kept++] = argv[i];
  }
  *argc = kept;
  // Keeps argv null-terminated after arguments are taken out; kept never exceeds the original
  // *argc, so this slot exists.
  argv[kept] = nullptr;
  if (!forced) {
    chosen = &Default();
  } else if (std::strcmp(forced, "win32") == 0) {
    chosen = &Win32Host();
  } else if (std::strcmp(forced, "wine") == 0) {
    chosen = &WineHost();
  } else {
    std::fprintf(stderr, "--host=%s: the host is wine or win32\n", forced);
    std::exit(2);
  }
  std::printf("host: %s%s%s; code page %u\n", chosen->Name(), forced ? " (forced)" : "",
              UnderWine() ? ", under Wine" : "", GetACP());
}

}  // namespace e2e
