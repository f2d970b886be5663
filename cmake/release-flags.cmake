# Compile and link flags of the shipped Kestrova.exe, set before any target so that every object
# of it gets them.

# The same source gives the same bytes wherever and whenever it is built: no build folder in the
# objects, no time stamp in the PE header.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
add_link_options(-Wl,--no-insert-timestamp)

# No unwind tables for the program's own code. It catches no exception, so one thrown (only an
# out-of-memory std::bad_alloc can be) ends the process through std::terminate whether or not the
# unwinder can walk these frames: it finds no handler either way and runs no destructor.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions> -fno-asynchronous-unwind-tables)

# A canary before the return address of every function with a local array or an address taken
# (39 functions, 1 KB of the file). The canary and the routine that ends the process on a
# mismatch are the program's own (runtime/load_config.cpp), not libssp's, whose set-up would load
# the crypto provider DLLs before the program's first call could limit the DLL search.
add_compile_options(-fstack-protector-strong)
