# 32-bit Windows (x86), cross-compiled with Debian's mingw-w64; run under wine32, in the same
# 64-bit prefix as the 64-bit programs.
set(VESPRA_MINGW_TRIPLE i686-w64-mingw32)
set(VESPRA_MINGW_PROCESSOR X86)
set(VESPRA_WINE_LOADER /usr/lib/wine/wine)
include(${CMAKE_CURRENT_LIST_DIR}/MingwW64.cmake)
