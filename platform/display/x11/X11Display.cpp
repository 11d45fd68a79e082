#include "platform/display/x11/X11Display.h"

namespace vespra::display {

std::unique_ptr<IDisplay> OpenX11Display(const std::string& name, std::string& error) {
  error = "cannot open display " + name + ": the X11 backend is not built yet";
  return nullptr;
}

}  // namespace vespra::display
