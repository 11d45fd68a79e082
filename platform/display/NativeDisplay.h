#pragma once
// The display of the platform the library was built for, beside the headless one: X11 on Linux
// (x11/X11Backend.cpp), Win32 on Windows (win32/Win32Backend.cpp). The build picks the file.
#include <memory>
#include <string>

#include "platform/display/Display.h"

namespace vespra::display {

// The name VESPRA_BACKEND gives the native backend: "x11" or "win32".
extern const char* const kNativeBackendName;

// Opens the native display as OpenDisplay describes it; null and a one-line reason on failure.
std::unique_ptr<IDisplay> OpenNativeDisplay(std::string& error);

}  // namespace vespra::display
