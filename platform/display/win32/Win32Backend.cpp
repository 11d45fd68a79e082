// The native display of the Windows build: the windows of the calling thread.
#include "platform/display/NativeDisplay.h"
#include "platform/display/win32/Win32Display.h"

namespace vespra::display {

const char* const kNativeBackendName = "win32";

std::unique_ptr<IDisplay> OpenNativeDisplay(std::string& error) { return OpenWin32Display(error); }

}  // namespace vespra::display
