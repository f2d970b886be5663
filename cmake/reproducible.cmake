# The same source gives the same Kestrova.exe bytes wherever and whenever it is built: no build
# folder in the objects, no time stamp in the PE header.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
add_link_options(-Wl,--no-insert-timestamp)
