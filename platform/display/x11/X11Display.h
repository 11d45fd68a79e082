#pragma once
// The X11 backend: Xlib on a connection of its own, so that it lives beside any toolkit the host
// uses. No Xlib type leaves this backend; the class is private to X11Display.cpp.
#include <memory>
#include <string>

#include "platform/display/Display.h"

namespace vespra::display {

// Connects to the named X server; null and a one-line reason when it cannot.
std::unique_ptr<IDisplay> OpenX11Display(const std::string& name, std::string& error);

}  // namespace vespra::display
