#pragma once
// The platform's image codecs (Windows Imaging Component), for the one file that writes and reads
// pictures with them. <windows.h> itself comes from WinApi.h; the COM headers that wincodec.h
// brings define `interface` again, which is undone here as there.
#include "platform/win/win32/WinApi.h"

#include <wincodec.h>

#undef interface
