# Kestrova.exe as players download it.

# The version has one source, project(... VERSION ...): the version record takes it from a
# generated header, and the manifest, which windres embeds as it is, must agree with it.
configure_file(resources/kestrova_version.h.in ${CMAKE_BINARY_DIR}/generated/kestrova_version.h @ONLY)
file(READ resources/kestrova.manifest KESTROVA_MANIFEST)
if(NOT KESTROVA_MANIFEST MATCHES "name=\"Kestrova\" version=\"${PROJECT_VERSION}.0\"")
  message(FATAL_ERROR "resources/kestrova.manifest: set its version to ${PROJECT_VERSION}.0")
endif()

add_executable(Kestrova WIN32 app/main.cpp runtime/release_runtime.cpp runtime/load_config.cpp
               resources/kestrova.rc)
target_link_libraries(Kestrova PRIVATE kestrova_win32)
target_include_directories(Kestrova PRIVATE ${CMAKE_BINARY_DIR}/generated)
# Only the code the program reaches is kept: players download one small exe. The load
# configuration record is read by Windows, never by the code, so it is kept by name. The image
# registers no exception handler of its own (--no-seh; docs/security.md shows how that is
# checked) and is Terminal Server aware.
set(KESTROVA_LINK_MAP ${CMAKE_BINARY_DIR}/Kestrova.map)
target_link_options(Kestrova PRIVATE ${KESTROVA_STATIC_LINK} -s -Wl,--gc-sections
                    -Wl,--require-defined=__load_config_used -Wl,--no-seh -Wl,--tsaware
                    -Wl,-Map=${KESTROVA_LINK_MAP})
set_target_properties(Kestrova PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# windres reads these files itself; without this the exe is not rebuilt when they change.
set_source_files_properties(resources/kestrova.rc PROPERTIES OBJECT_DEPENDS
  "${PROJECT_SOURCE_DIR}/resources/kestrova.ico;${PROJECT_SOURCE_DIR}/resources/kestrova.manifest;${CMAKE_BINARY_DIR}/generated/kestrova_version.h")
# The PE header points at the load configuration record (ld leaves that entry zero for i386);
# then the PE checksum, last, so that removing a signature gives back exactly these bytes.
add_custom_command(TARGET Kestrova POST_BUILD
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/pe-load-config.py $<TARGET_FILE:Kestrova>
          ${KESTROVA_LINK_MAP}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/pe-checksum.py $<TARGET_FILE:Kestrova>
  VERBATIM)
