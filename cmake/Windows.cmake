# The Windows build: one architecture per build tree (cmake/toolchains/mingw-w64-*.cmake), made
# by scripts/windows.sh. Today it holds the parts of the tree that are plain C++ or written for
# Win32, the Win32 services and display, and their tests, which run under Wine.
enable_language(RC)

if(NOT VESPRA_WINEPREFIX)
  get_filename_component(VESPRA_WINEPREFIX ${CMAKE_BINARY_DIR}/../wineprefix ABSOLUTE)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${PROJECT_SOURCE_DIR}/cmake/toolchains/wine-run.sh ${VESPRA_WINE_LOADER} ${VESPRA_WINEPREFIX})

# Every DLL and program carries its own run time (the toolchain links -static); this keeps the
# unused parts of it, and of our code (in sections of its own, cmake/CodeSize.cmake), out.
add_link_options(-Wl,--gc-sections)
# Every resource script of ours is written in code page 1252, the code page of the texts.
add_compile_options($<$<COMPILE_LANGUAGE:RC>:--codepage=1252>)

find_package(Python3 REQUIRED COMPONENTS Interpreter)

if(CMAKE_SYSTEM_PROCESSOR STREQUAL "X86")
  set(VESPRA_WINDOWS_ARCH x86)
else()
  set(VESPRA_WINDOWS_ARCH x64)
endif()

# The portable part of platform/win builds from its own list; of the graphics layer, the
# framebuffer and the pictures, which the display backend and the resource tests need.
add_subdirectory(platform/win)
add_library(vespra_gfx_common STATIC
  ${PROJECT_SOURCE_DIR}/platform/gfx/Framebuffer.cpp
  ${PROJECT_SOURCE_DIR}/platform/gfx/Bitmap.cpp)
vespra_layer(vespra_gfx_common platform/gfx)
target_link_libraries(vespra_gfx_common PUBLIC vespra_win)
vespra_warnings(vespra_gfx_common)

# The editions' data is plain C++; their Windows resources are generated beside it.
add_subdirectory(editions)
add_subdirectory(editions/windows)
add_subdirectory(platform/win/win32)
add_subdirectory(platform/display/win32)

if(VESPRA_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
