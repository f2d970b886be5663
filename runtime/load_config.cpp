// The shipped Kestrova.exe's load configuration: the record Windows' loader reads from the image
// before the program's first instruction, and the stack protector's canary that the record names.
// GNU ld 2.40 does not point the PE header at the record for i386; tools/pe-load-config.py does
// that after the link, finding it by its name in the link map. The names are the ones Windows'
// tools and the compiler use, so the analysers' rules on reserved names are off in this file.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

#include <cstddef>
#include <cstdint>

// IMAGE_LOAD_CONFIG_DIRECTORY32 as Windows 10 and 11 define it (MinGW-w64 10's <winnt.h> stops at
// SEHandlerCount and lacks DependentLoadFlags). Every field after the security cookie stays zero:
// no safe exception handler table (the image is linked --no-seh instead) and no control flow
// guard, which GCC cannot emit.
struct KestrovaLoadConfig {
  std::uint32_t size;
  std::uint32_t timeDateStamp;
  std::uint16_t majorVersion;
  std::uint16_t minorVersion;
  std::uint32_t globalFlagsClear;
  std::uint32_t globalFlagsSet;
  std::uint32_t criticalSectionDefaultTimeout;
  std::uint32_t deCommitFreeBlockThreshold;
  std::uint32_t deCommitTotalFreeThreshold;
  std::uint32_t lockPrefixTable;
  std::uint32_t maximumAllocationSize;
  std::uint32_t virtualMemoryThreshold;
  std::uint32_t processHeapFlags;
  std::uint32_t processAffinityMask;
  std::uint16_t csdVersion;
  std::uint16_t dependentLoadFlags;
  std::uint32_t editList;
  const void* securityCookie;  // an address: the linker adds its base relocation
  std::uint32_t seHandlerTable;
  std::uint32_t seHandlerCount;
  std::uint32_t guardAndLater[30];  // GuardCFCheckFunctionPointer to GuardMemcpyFunctionPointer
};
static_assert(offsetof(KestrovaLoadConfig, dependentLoadFlags) == 0x36);
static_assert(offsetof(KestrovaLoadConfig, securityCookie) == 0x3C);
static_assert(offsetof(KestrovaLoadConfig, seHandlerCount) == 0x44);
static_assert(sizeof(KestrovaLoadConfig) == 0xC0);

extern "C" {

// The stack protector's canary (-fstack-protector-strong). It starts as the value Windows'
// loader looks for at the image's security cookie, so the loader replaces it with a random one
// before any code of the program runs; Wine's loader does the same.
std::uintptr_t __stack_chk_guard = 0xBB40E64E;

// A function's canary no longer matches: its stack frame was overwritten. The process ends at
// once through __fastfail (FAST_FAIL_STACK_COOKIE_CHECK_FAILURE), which runs no exception handler
// that the overwritten stack could have redirected; a Windows without it faults on the
// instruction and ends the process all the same.
[[noreturn]] void __stack_chk_fail() {
  asm volatile("int $0x29" : : "c"(2));
  __builtin_trap();
}

extern const KestrovaLoadConfig _load_config_used;
const KestrovaLoadConfig _load_config_used = {
    sizeof(KestrovaLoadConfig),
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // time stamp to process affinity mask
    0,                                      // CSD version
    0x800,  // DependentLoadFlags: LOAD_LIBRARY_SEARCH_SYSTEM32 for the DLLs the exe imports and
            // theirs (Windows 10 1607 and later), before the program's first instruction
    0,                   // edit list
    &__stack_chk_guard,  // security cookie
    0, 0,                // no safe exception handler table
    {},
};

}  // extern "C"

// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
