# What both mingw-w64 toolchain files share; each sets VESPRA_MINGW_TRIPLE and VESPRA_WINE_LOADER
# first. The compilers are Debian's posix-thread builds: the library uses std::mutex, which the
# win32 thread model of this gcc does not provide. Every program and DLL is linked statically
# (-static), so that winpthread, libgcc and libstdc++ are inside it and only system DLLs remain
# in its import table.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${VESPRA_MINGW_PROCESSOR})

set(CMAKE_C_COMPILER ${VESPRA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VESPRA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VESPRA_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${VESPRA_MINGW_TRIPLE}-objdump CACHE FILEPATH "objdump of the target")

set(CMAKE_FIND_ROOT_PATH /usr/${VESPRA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# The Wine loader that runs this architecture's programs; cmake/Windows.cmake makes it the
# emulator of every program, through wine-run.sh.
set(VESPRA_WINE_LOADER ${VESPRA_WINE_LOADER} CACHE FILEPATH "Wine loader for programs of this architecture")
