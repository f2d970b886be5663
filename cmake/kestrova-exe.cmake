# Kestrova.exe as players download it.
add_executable(Kestrova WIN32 app/main.cpp app/release_runtime.cpp resources/kestrova.rc)
target_link_libraries(Kestrova PRIVATE kestrova_win32)
# Only the code the program reaches is kept: players download one small exe.
target_link_options(Kestrova PRIVATE ${KESTROVA_STATIC_LINK} -s -Wl,--gc-sections)
set_target_properties(Kestrova PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# windres reads these files itself; without this the exe is not rebuilt when they change.
set_source_files_properties(resources/kestrova.rc PROPERTIES OBJECT_DEPENDS
  "${PROJECT_SOURCE_DIR}/resources/kestrova.ico;${PROJECT_SOURCE_DIR}/resources/kestrova.manifest")
