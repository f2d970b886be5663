// The built Kestrova.exe: which DLLs it loads by name, the protections its headers ask Windows
// for (docs/security.md has the table these tests hold it to), and its manifest, icon and version.

#include <windows.h>
#include <imagehlp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/processes.h"

namespace {

std::string ExePath() { return e2e::DriverFolder() + "\\" KESTROVA_EXE_NAME; }

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A PE32 file as it lies on disk: its headers, sections and tables, read from the bytes.
class PeFile {
 public:
  explicit PeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(file), {});
    const auto* dos = At<IMAGE_DOS_HEADER>(0);
    if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) return;
    const auto* nt = At<IMAGE_NT_HEADERS32>(dos->e_lfanew);
    if (!nt || nt->Signature != IMAGE_NT_SIGNATURE ||
        nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
      return;
    nt_ = nt;
    sections_ = IMAGE_FIRST_SECTION(nt);
    sectionCount_ = nt->FileHeader.NumberOfSections;
  }

  bool Valid() const { return nt_ != nullptr; }
  const IMAGE_NT_HEADERS32& Headers() const { return *nt_; }
  const IMAGE_DATA_DIRECTORY& Directory(int entry) const {
    return nt_->OptionalHeader.DataDirectory[entry];
  }
  std::vector<IMAGE_SECTION_HEADER> Sections() const {
    return {sections_, sections_ + sectionCount_};
  }
  /// The section's bytes as stored in the file.
  std::string Contents(const IMAGE_SECTION_HEADER& section) const {
    const size_t end = std::min<size_t>(section.PointerToRawData + section.SizeOfRawData,
                                        bytes_.size());
    return section.PointerToRawData < end
               ? std::string(bytes_.data() + section.PointerToRawData,
                             end - section.PointerToRawData)
               : std::string();
  }
  /// What lies at a relative virtual address in the file; null when no section holds all of it.
  template <typename T>
  const T* AtRva(DWORD rva) const {
    const size_t offset = Offset(rva, sizeof(T));
    return offset ? At<T>(offset) : nullptr;
  }

  /// The DLL names of the import and delay-import tables, and the functions of each (a function
  /// imported by number is named "#number").
  void ReadImports(std::vector<std::string>* names,
                   std::vector<std::string>* functions = nullptr) const {
    // In a file on disk the import address table still holds the names' addresses.
    AppendNames<IMAGE_IMPORT_DESCRIPTOR>(Directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress,
                                         &IMAGE_IMPORT_DESCRIPTOR::Name,
                                         &IMAGE_IMPORT_DESCRIPTOR::FirstThunk, names, functions);
    AppendNames<IMAGE_DELAYLOAD_DESCRIPTOR>(
        Directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT).VirtualAddress,
        &IMAGE_DELAYLOAD_DESCRIPTOR::DllNameRVA, &IMAGE_DELAYLOAD_DESCRIPTOR::ImportNameTableRVA,
        names, functions);
  }

  /// The addresses the loader adjusts when it moves the image (IMAGE_REL_BASED_HIGHLOW entries of
  /// the base relocation table).
  std::set<DWORD> RelocatedAddresses() const {
    std::set<DWORD> addresses;
    const IMAGE_DATA_DIRECTORY& table = Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC);
    for (DWORD at = table.VirtualAddress; at < table.VirtualAddress + table.Size;) {
      const auto* block = AtRva<IMAGE_BASE_RELOCATION>(at);
      if (!block || block->SizeOfBlock < sizeof *block) break;
      for (DWORD entry = sizeof *block; entry + sizeof(WORD) <= block->SizeOfBlock;
           entry += sizeof(WORD)) {
        const WORD* value = AtRva<WORD>(at + entry);
        if (value && *value >> 12 == IMAGE_REL_BASED_HIGHLOW)
          addresses.insert(block->VirtualAddress + (*value & 0xFFF));
      }
      at += block->SizeOfBlock;
    }
    return addresses;
  }

 private:
  // The DLL names of a descriptor table that starts at `rva` and ends with a zero name, and the
  // functions of each DLL's name table.
  template <typename Descriptor>
  void AppendNames(DWORD rva, DWORD Descriptor::*nameRva, DWORD Descriptor::*tableRva,
                   std::vector<std::string>* names, std::vector<std::string>* functions) const {
    for (; rva; rva += sizeof(Descriptor)) {
      const auto* entry = AtRva<Descriptor>(rva);
      if (!entry || !(entry->*nameRva)) break;
      names->push_back(NameAt(entry->*nameRva));
      if (functions) AppendFunctions(entry->*tableRva, functions);
    }
  }

  // The names in a table of 32-bit entries that ends with zero: the address of a 2-byte hint and
  // the name, or the function's number with the top bit set.
  void AppendFunctions(DWORD rva, std::vector<std::string>* functions) const {
    for (; rva; rva += sizeof(DWORD)) {
      const auto* entry = AtRva<DWORD>(rva);
      if (!entry || !*entry) break;
      functions->push_back(*entry & IMAGE_ORDINAL_FLAG32
                               ? "#" + std::to_string(*entry & 0xFFFF)
                               : NameAt(*entry + 2));
    }
  }

  template <typename T>
  const T* At(size_t offset) const {
    return offset + sizeof(T) <= bytes_.size()
               ? reinterpret_cast<const T*>(bytes_.data() + offset)
               : nullptr;
  }
  // File offset of `size` bytes at a relative virtual address; 0 when no section holds them.
  size_t Offset(DWORD rva, size_t size = 1) const {
    for (int i = 0; i < sectionCount_; ++i) {
      const IMAGE_SECTION_HEADER& s = sections_[i];
      if (rva >= s.VirtualAddress && rva + size <= s.VirtualAddress + s.SizeOfRawData)
        return rva - s.VirtualAddress + s.PointerToRawData;
    }
    return 0;
  }
  std::string NameAt(DWORD rva) const {
    const size_t offset = Offset(rva);
    if (!offset || offset >= bytes_.size()) return "?";
    return std::string(bytes_.data() + offset, strnlen(bytes_.data() + offset, bytes_.size() - offset));
  }

  std::vector<char> bytes_;
  const IMAGE_NT_HEADERS32* nt_ = nullptr;
  const IMAGE_SECTION_HEADER* sections_ = nullptr;
  int sectionCount_ = 0;
};

TEST(Executable, ImportsOnlyDllsWindowsTakesFromTheSystemFolder) {
  // KnownDLLs are always loaded from the system folder, so a DLL planted beside the downloaded
  // exe can't run as administrator. Everything else (dbghelp, shell32) is loaded at run time from
  // the system folder only.
  const std::set<std::string> kKnownDlls = {
      "advapi32.dll", "comdlg32.dll", "gdi32.dll",  "gdiplus.dll", "imagehlp.dll", "imm32.dll",
      "kernel32.dll", "msvcrt.dll",   "ole32.dll",  "oleaut32.dll", "psapi.dll",  "rpcrt4.dll",
      "setupapi.dll", "shell32.dll",  "shlwapi.dll", "user32.dll",  "ws2_32.dll"};
  const PeFile exe(ExePath());
  ASSERT_TRUE(exe.Valid()) << ExePath() << " is not a PE32 file";
  std::vector<std::string> dlls;
  exe.ReadImports(&dlls);
  // The table was really read: the one DLL every program imports is in it.
  ASSERT_NE(std::find(dlls.begin(), dlls.end(), "KERNEL32.dll"), dlls.end());
  for (const std::string& dll : dlls) EXPECT_TRUE(kKnownDlls.count(Lower(dll))) << dll;
}

// The functions an elevated program should not import: thread control and memory protection are
// what scanners look for, and a one-thread program that loads no code needs none of them (the
// POSIX thread library and MinGW's pseudo-relocation fixer brought them in).
TEST(Executable, ImportsNoThreadControlOrMemoryProtection) {
  const std::set<std::string> kForbidden = {
      "SuspendThread", "ResumeThread",    "SetThreadContext", "GetThreadContext",
      "OpenProcess",   "VirtualProtect",  "DuplicateHandle",  "CreateSemaphoreA",
      "CreateThread",  "VirtualProtectEx", "WriteProcessMemory"};
  const PeFile exe(ExePath());
  ASSERT_TRUE(exe.Valid()) << ExePath();
  std::vector<std::string> dlls, functions;
  exe.ReadImports(&dlls, &functions);
  // The table was really read: the program's first call is in it.
  ASSERT_NE(std::find(functions.begin(), functions.end(), "OleInitialize"), functions.end());
  for (const std::string& function : functions) EXPECT_FALSE(kForbidden.count(function)) << function;
}

// ---- The protections the headers ask for ----

// IMAGE_LOAD_CONFIG_DIRECTORY32 offsets that MinGW-w64 10's <winnt.h> lacks or names otherwise.
constexpr DWORD kDependentLoadFlagsAt = 0x36;  // its "Reserved1"
constexpr DWORD kGuardFlagsAt = 0x58;
constexpr DWORD kDefaultSecurityCookie = 0xBB40E64E;  // the value Windows' loader replaces

class ExecutableHardening : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(exe_.Valid()) << ExePath() << " is not a PE32 file"; }

  // The load configuration record, where the header points; null when it points nowhere.
  const IMAGE_LOAD_CONFIG_DIRECTORY32* LoadConfig() const {
    return exe_.AtRva<IMAGE_LOAD_CONFIG_DIRECTORY32>(
        exe_.Directory(IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG).VirtualAddress);
  }
  template <typename T>
  T LoadConfigField(DWORD offset) const {
    const T* field = exe_.AtRva<T>(exe_.Directory(IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG).VirtualAddress +
                                   offset);
    return field ? *field : T{};
  }

  const PeFile exe_{ExePath()};
};

// Proves each flag Windows' loader reads from the optional header is what the table says: ASLR
// (with the relocations it needs), DEP, no exception handler of its own, Terminal Server aware,
// and no claim of control flow guard, which GCC cannot compile in.
TEST_F(ExecutableHardening, HeaderFlagsAreThoseOfTheTable) {
  const struct {
    const char* row;
    WORD flag;
    bool set;
  } kFlags[] = {
      {"ASLR", IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE, true},
      {"DEP", IMAGE_DLLCHARACTERISTICS_NX_COMPAT, true},
      {"no SEH handler (in place of SafeSEH)", IMAGE_DLLCHARACTERISTICS_NO_SEH, true},
      {"Terminal Server aware", IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE, true},
      {"no control flow guard claimed", IMAGE_DLLCHARACTERISTICS_GUARD_CF, false},
  };
  const WORD flags = exe_.Headers().OptionalHeader.DllCharacteristics;
  for (const auto& f : kFlags) EXPECT_EQ((flags & f.flag) != 0, f.set) << f.row;
  EXPECT_EQ(exe_.Headers().FileHeader.Characteristics & IMAGE_FILE_RELOCS_STRIPPED, 0)
      << "ASLR needs the relocations";
  EXPECT_GT(exe_.RelocatedAddresses().size(), 100u) << "ASLR needs the relocations";
}

// Proves the loader finds the record GNU ld leaves unlinked (tools/pe-load-config.py points the
// header at it): the DLLs the exe imports, and theirs, are searched for in the system folder only
// (Windows 10 1607 and later), and the record names the stack canary.
TEST_F(ExecutableHardening, LoadConfigurationAsksForSystemFolderDlls) {
  const IMAGE_DATA_DIRECTORY& directory = exe_.Directory(IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG);
  const IMAGE_LOAD_CONFIG_DIRECTORY32* record = LoadConfig();
  ASSERT_NE(record, nullptr) << "the header points at no load configuration";
  EXPECT_EQ(record->Size, directory.Size) << "Windows takes the record's size as its version";
  EXPECT_GE(record->Size, kGuardFlagsAt + sizeof(DWORD)) << "a record Windows 10 reads in full";
  EXPECT_NE(exe_.AtRva<char>(directory.VirtualAddress + record->Size - 1), nullptr)
      << "all of it in the file";
  EXPECT_EQ(LoadConfigField<WORD>(kDependentLoadFlagsAt), LOAD_LIBRARY_SEARCH_SYSTEM32);
  // With the image linked --no-seh, no table of safe handlers and no control flow guard.
  EXPECT_EQ(record->SEHandlerTable, 0u);
  EXPECT_EQ(record->SEHandlerCount, 0u);
  EXPECT_EQ(LoadConfigField<DWORD>(kGuardFlagsAt), 0u);
}

// Proves the stack canary of -fstack-protector-strong is the image's security cookie, which
// Windows' loader fills with a random value before the program runs: it starts as the default the
// loader looks for, its address is relocated with the image (else the loader would write beside
// it after ASLR moved the image), and protected functions call the routine that ends the process
// on a mismatch (the linker keeps it only then: mov ecx, 2; int 0x29).
TEST_F(ExecutableHardening, StackCanaryIsTheSecurityCookieTheLoaderRandomises) {
  const IMAGE_LOAD_CONFIG_DIRECTORY32* record = LoadConfig();
  ASSERT_NE(record, nullptr);
  const DWORD base = exe_.Headers().OptionalHeader.ImageBase;
  ASSERT_GT(record->SecurityCookie, base);
  const auto* cookie = exe_.AtRva<DWORD>(record->SecurityCookie - base);
  ASSERT_NE(cookie, nullptr) << "the cookie lies outside the file's sections";
  EXPECT_EQ(*cookie, kDefaultSecurityCookie);
  const DWORD cookieField = exe_.Directory(IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG).VirtualAddress +
                            offsetof(IMAGE_LOAD_CONFIG_DIRECTORY32, SecurityCookie);
  EXPECT_EQ(exe_.RelocatedAddresses().count(cookieField), 1u);

  const std::string kFastFail("\xB9\x02\x00\x00\x00\xCD\x29", 7);
  bool found = false;
  for (const IMAGE_SECTION_HEADER& section : exe_.Sections())
    if (section.Characteristics & IMAGE_SCN_MEM_EXECUTE)
      found = found || exe_.Contents(section).find(kFastFail) != std::string::npos;
  EXPECT_TRUE(found) << "no protected function: the code was built without -fstack-protector";
}

// Proves no section can be both written and run, and none writable is shared between processes.
TEST_F(ExecutableHardening, NoSectionIsWritableAndExecutableOrShared) {
  for (const IMAGE_SECTION_HEADER& section : exe_.Sections()) {
    const std::string name(reinterpret_cast<const char*>(section.Name),
                           strnlen(reinterpret_cast<const char*>(section.Name), 8));
    const DWORD flags = section.Characteristics;
    if (!(flags & IMAGE_SCN_MEM_WRITE)) continue;
    EXPECT_FALSE(flags & IMAGE_SCN_MEM_EXECUTE) << name << " is writable and executable";
    EXPECT_FALSE(flags & IMAGE_SCN_MEM_SHARED) << name << " is writable and shared";
  }
}

// Proves what --no-seh declares: the code never puts an exception handler on the fs:[0] chain.
// Windows would refuse to call one in this image, so one added by a later change (another
// exception model, a runtime that registers handlers) must fail here, not on a player's machine.
// The byte patterns are every write to fs:[0]: mov from eax, mov from a register, pop, mov of a
// constant.
TEST_F(ExecutableHardening, CodeRegistersNoExceptionHandler) {
  size_t scanned = 0;
  for (const IMAGE_SECTION_HEADER& section : exe_.Sections()) {
    if (!(section.Characteristics & IMAGE_SCN_MEM_EXECUTE)) continue;
    const std::string code = exe_.Contents(section);
    scanned += code.size();
    for (size_t at = 0; at + 7 <= code.size(); ++at) {
      if (code[at] != '\x64') continue;  // the fs: prefix
      const auto op = static_cast<unsigned char>(code[at + 1]);
      const bool absolute = (static_cast<unsigned char>(code[at + 2]) & 0xC7) == 0x05;  // [disp32]
      const bool writesFs0 =
          (op == 0xA3 && code.compare(at + 2, 4, std::string(4, '\0')) == 0) ||
          ((op == 0x89 || op == 0x8F || op == 0xC7) && absolute &&
           code.compare(at + 3, 4, std::string(4, '\0')) == 0);
      EXPECT_FALSE(writesFs0) << "a write to fs:[0] at file offset "
                              << section.PointerToRawData + at;
    }
  }
  EXPECT_GT(scanned, 0u);
}

// Proves the header's checksum is the file's own, as Windows computes it (imagehlp): the build
// writes it last, after the load configuration step.
TEST_F(ExecutableHardening, ChecksumIsTheFilesOwn) {
  DWORD stored = 0, computed = 0;
  ASSERT_EQ(MapFileAndCheckSumA(ExePath().c_str(), &stored, &computed), CHECKSUM_SUCCESS);
  EXPECT_NE(stored, 0u);
  EXPECT_EQ(stored, computed);
}

// Proves the icon group serves the sizes Windows asks for: 16, 32 and 48 px from BMP frames (the
// window loads 32 and 16 for its big and small icon), 64 and 128 px from the PNG-compressed
// frames. That the window sets its two is proved end to end (MainWindow.SetsBigAndSmallIcon).
TEST(Executable, IconLoadsAtEverySize) {
  HMODULE exe = LoadLibraryExA(ExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(exe, nullptr);
  for (int size : {16, 32, 48, 64, 128}) {
    SCOPED_TRACE(size);
    HANDLE icon = LoadImageA(exe, "DEFAULT_ICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(static_cast<HICON>(icon), &info));
    BITMAP colour{};
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
    EXPECT_EQ(colour.bmBitsPixel, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(static_cast<HICON>(icon));
  }
  FreeLibrary(exe);
}

TEST(Executable, CarriesManifestIconAndVersion) {
  HMODULE exe = LoadLibraryExA(ExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(exe, nullptr);

  HRSRC manifest = FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(manifest, nullptr);
  const std::string text(static_cast<const char*>(LockResource(LoadResource(exe, manifest))),
                         SizeofResource(exe, manifest));
  EXPECT_NE(text.find("level=\"requireAdministrator\" uiAccess=\"false\""), std::string::npos);
  EXPECT_NE(text.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_EQ(Lower(text).find("dpiaware"), std::string::npos) << "no DPI awareness";

  HRSRC iconGroup = FindResourceA(exe, "DEFAULT_ICON", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  ASSERT_NE(iconGroup, nullptr);
  const auto* group = static_cast<const WORD*>(LockResource(LoadResource(exe, iconGroup)));
  EXPECT_EQ(group[2], 6) << "128, 64, 48, 32, 24 and 16 px";

  HRSRC version = FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));  // RT_VERSION
  ASSERT_NE(version, nullptr);
  const char* data = static_cast<const char*>(LockResource(LoadResource(exe, version)));
  const std::string block(data, SizeofResource(exe, version));
  // VS_FIXEDFILEINFO follows the "VS_VERSION_INFO" key; find it by its signature.
  const DWORD signature = 0xFEEF04BD;
  const size_t at = block.find(std::string(reinterpret_cast<const char*>(&signature), 4));
  ASSERT_NE(at, std::string::npos);
  VS_FIXEDFILEINFO info;
  std::memcpy(&info, block.data() + at, sizeof info);
  EXPECT_EQ(info.dwFileVersionMS, 0x00010001u);
  EXPECT_EQ(info.dwFileVersionLS, 0u);
  EXPECT_EQ(info.dwProductVersionMS, 0x00010001u);
  FreeLibrary(exe);
}

}  // namespace
