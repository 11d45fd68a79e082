// The native display of the Linux build: X11 on the display that DISPLAY names.
#include <cstdlib>

#include "platform/display/NativeDisplay.h"
#include "platform/display/x11/X11Display.h"

namespace vespra::display {

const char* const kNativeBackendName = "x11";

std::unique_ptr<IDisplay> OpenNativeDisplay(std::string& error) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    error = "DISPLAY is not set";
    return nullptr;
  }
  return OpenX11Display(name, error);
}

}  // namespace vespra::display
