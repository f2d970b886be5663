# Windows build. Two trees share this file:
# - the release configuration (KESTROVA_EXE_ONLY, preset "release"): Kestrova.exe alone, the
#   bytes players download (cmake/kestrova-exe.cmake);
# - the test configuration (preset "win32"): the Windows-side tests, the end-to-end driver and
#   the benchmark. It builds the release tree as a sub-build and copies its Kestrova.exe beside
#   the tests, so every test runs against exactly the shipped file.
enable_language(RC)
set(KESTROVA_WIN_LIBS kernel32 user32 gdi32 advapi32 shell32 shlwapi ole32)
# Static runtime: the exe needs no MinGW DLL beside it.
set(KESTROVA_STATIC_LINK -static -static-libgcc -static-libstdc++)

file(GLOB KESTROVA_WIN32_SOURCES CONFIGURE_DEPENDS platform/win32/*.cpp)
add_library(kestrova_win32 STATIC ${KESTROVA_WIN32_SOURCES})
target_link_libraries(kestrova_win32 PUBLIC kestrova_logic ${KESTROVA_WIN_LIBS})
target_compile_definitions(kestrova_win32 PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)

if(KESTROVA_EXE_ONLY)
  include(${CMAKE_CURRENT_LIST_DIR}/kestrova-exe.cmake)
  return()
endif()

# Kestrova.exe from the release tree (build/release, shared with the "release" preset), copied
# beside the tests; the target keeps the name Kestrova for `--target Kestrova`.
include(ExternalProject)
set(KESTROVA_RELEASE_DIR ${PROJECT_SOURCE_DIR}/build/release CACHE PATH
    "Build tree of the shipped Kestrova.exe that the tests run against")
ExternalProject_Add(Kestrova
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${KESTROVA_RELEASE_DIR}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-i686-release.cmake
             -DCMAKE_BUILD_TYPE=MinSizeRel -DKESTROVA_EXE_ONLY=ON
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different <BINARY_DIR>/Kestrova.exe
                  ${CMAKE_BINARY_DIR}/Kestrova.exe
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/Kestrova.exe)

# GoogleTest from Debian's sources, built with the cross compiler.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The end-to-end harness and the host it works through (Wine's or Win32's), which the Windows-side
# tests and the benchmark share; the start every test program of the bundle makes.
set(KESTROVA_HARNESS_SOURCES)
foreach(part waiting processes screen notices player disk registry app_test host host_wine
        host_win32)
  list(APPEND KESTROVA_HARNESS_SOURCES ${PROJECT_SOURCE_DIR}/tests/e2e/${part}.cpp)
endforeach()
set(KESTROVA_TEST_RUN_SOURCES ${KESTROVA_HARNESS_SOURCES}
    ${PROJECT_SOURCE_DIR}/tests/e2e/test_run.cpp)

file(GLOB KESTROVA_WIN_TESTS CONFIGURE_DEPENDS tests/win/*.cpp)
if(KESTROVA_WIN_TESTS)
  # The end-to-end harness lends its temporary game folders and named sleeper processes.
  add_executable(kestrova_win_tests ${KESTROVA_WIN_TESTS} ${KESTROVA_FAKE_SOURCES}
                 ${KESTROVA_TEST_RUN_SOURCES})
  # imagehlp: Windows' own PE checksum, to check the exe's against.
  target_link_libraries(kestrova_win_tests PRIVATE kestrova_win32 gmock gtest imagehlp)
  target_link_options(kestrova_win_tests PRIVATE ${KESTROVA_STATIC_LINK})
  target_compile_definitions(kestrova_win_tests PRIVATE
    KESTROVA_EXE_NAME="Kestrova.exe")
  add_dependencies(kestrova_win_tests Kestrova sleeper)
  set_target_properties(kestrova_win_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  add_test(NAME win COMMAND kestrova_win_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()

# A program that only waits: copies of it under the game clients' names stand in for them.
add_executable(sleeper tests/e2e/sleeper/sleeper.cpp)
target_link_options(sleeper PRIVATE ${KESTROVA_STATIC_LINK} -mwindows)
set_target_properties(sleeper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# A DLL that leaves a mark when loaded, planted beside programs under system DLLs' names, and a
# program that loads a DLL by name with or without Kestrova's first start-up step.
add_library(planted SHARED tests/e2e/planted/planted_dll.cpp)
set_target_properties(planted PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(planted PRIVATE ${KESTROVA_STATIC_LINK})
add_executable(dll_probe tests/e2e/planted/dll_probe.cpp)
target_link_libraries(dll_probe PRIVATE kestrova_win32)
target_link_options(dll_probe PRIVATE ${KESTROVA_STATIC_LINK} -mwindows)
set_target_properties(dll_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The end-to-end driver: starts the real Kestrova.exe and works it through window messages. Of
# the program's logic it takes only the rule a listed name must meet, which its walker follows.
file(GLOB KESTROVA_E2E_SOURCES CONFIGURE_DEPENDS tests/e2e/*.cpp)
if(KESTROVA_E2E_SOURCES)
  add_executable(kestrova_e2e ${KESTROVA_E2E_SOURCES} folders/one_name.cpp)
  target_link_libraries(kestrova_e2e PRIVATE gtest ${KESTROVA_WIN_LIBS} psapi)
  target_include_directories(kestrova_e2e PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_options(kestrova_e2e PRIVATE ${KESTROVA_STATIC_LINK})
  add_dependencies(kestrova_e2e Kestrova sleeper planted dll_probe)
  set_target_properties(kestrova_e2e PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()

# Sums the results of the bundle's run-tests.cmd on a Windows machine (tools/windows-bundle.sh).
add_executable(count_results tests/bundle/count_results.cpp)
target_link_options(count_results PRIVATE ${KESTROVA_STATIC_LINK})
set_target_properties(count_results PROPERTIES OUTPUT_NAME count-results
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_subdirectory(bench)  # Kestrova.exe against the floor; run by tools/bench.sh
