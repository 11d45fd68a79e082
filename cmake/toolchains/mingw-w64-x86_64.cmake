# 64-bit Windows (x64), cross-compiled with Debian's mingw-w64; run under wine64.
set(VESPRA_MINGW_TRIPLE x86_64-w64-mingw32)
set(VESPRA_MINGW_PROCESSOR AMD64)
set(VESPRA_WINE_LOADER /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/MingwW64.cmake)
