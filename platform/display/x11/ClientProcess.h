#pragma once
// Which process made a window, as the X server knows it: the X-Resource extension (version 1.2
// and later) tells the process of a client on the same machine, from the connection itself, so
// it holds for every toolkit, also those that set no _NET_WM_PID (Tk). libXRes is opened when
// first asked for, and stays loaded, as Xlib does.
#include <sys/types.h>

#include <optional>

#include "platform/display/x11/Xlib.h"

namespace vespra::display {

// The process of the client that made `window`; nullopt when the server cannot say (no
// X-Resource 1.2, a client on another machine, a window that is gone) or libXRes is missing.
std::optional<pid_t> ProcessOfWindow(Display* display, Window window);

}  // namespace vespra::display
