// Pieces of the C and C++ runtimes replaced in the shipped Kestrova.exe only (the tests keep the
// toolchain's own). Each stands in for a library part whose work this program never needs and
// that would otherwise pull code and imports into the exe. They must carry the library's own
// reserved names, so the analysers' rules on those names are off in this file.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,cert-dcl58-cpp,cert-dcl50-cpp)

#include <bits/functexcept.h>

#include <cstdlib>

// The program catches no exception: any exception ends the process through std::terminate and
// abort(). The pieces below reach that same end directly.

// GCC's default terminate handler prints the uncaught exception's demangled type to stderr, which
// a GUI program does not have, and drags the C++ demangler and MinGW's printf into the link.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

// The standard library's error paths that the program's code reaches (a string beyond its
// maximum size, a string made from a null pointer, an empty std::function called). The library's
// own versions build std::logic_error and friends, which carry a second, reference-counted string
// implementation of their own: about 50 KB of code and unwind tables for paths that end in
// abort() either way. A newly reached one that is missing here makes the link fail (the library's
// file defines all of them), never a silent difference.
namespace std {
void __throw_bad_alloc() { abort(); }
void __throw_logic_error(const char* /*what*/) { abort(); }
void __throw_length_error(const char* /*what*/) { abort(); }
void __throw_out_of_range_fmt(const char* /*format*/, ...) { abort(); }
void __throw_bad_function_call() { abort(); }
}  // namespace std

// MinGW's start-up applies "pseudo relocations", which the linker emits only for data imported
// from a DLL without dllimport; fixing them needs VirtualProtect. A statically linked program
// that imports only functions has none, so the linker's list is empty and there is nothing to
// do. Should a future change bring one in, the program stops at once instead of running with
// unfixed addresses (the end-to-end tests would show it on the first start).
extern "C" char __RUNTIME_PSEUDO_RELOC_LIST__;
extern "C" char __RUNTIME_PSEUDO_RELOC_LIST_END__;
extern "C" void _pei386_runtime_relocator() {
  if (&__RUNTIME_PSEUDO_RELOC_LIST__ != &__RUNTIME_PSEUDO_RELOC_LIST_END__) std::abort();
}

// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,cert-dcl58-cpp,cert-dcl50-cpp)
