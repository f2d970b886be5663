# The release configuration of Kestrova.exe: MinGW-w64's win32 thread model. The program has one
# thread, so it needs no POSIX thread library (winpthreads) and none of the thread-control and
# memory-protection imports that library brings into an elevated program's import table.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
