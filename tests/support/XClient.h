#pragma once
// What the tests do to a window as another X client does: the window manager's close request,
// and the icon read as a window manager reads it. For the tests that link Xlib; included last,
// as Xlib's macros (None, Bool ...) would clash with other names.
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vespra::test {

// What a window manager sends for its close button or Alt+F4, on the connection `d`.
inline void SendDeleteWindow(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
}

// The icon of the window `window` (its id as text) on `server`, as a window manager reads it:
// width, height, then ARGB pixels; empty when the server or the property cannot be read.
inline std::vector<unsigned long> IconProperty(const std::string& server, const std::string& window) {
  Display* d = XOpenDisplay(server.c_str());
  if (!d) return {};
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(d, Window(std::stoul(window)), XInternAtom(d, "_NET_WM_ICON", False), 0,
                         1 << 16, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    // Xlib hands format 32 back as longs, sign-extended from the 32 bits that travelled.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) values.push_back(longs[i] & 0xFFFFFFFFul);
  }
  if (data) XFree(data);
  XCloseDisplay(d);
  return values;
}

}  // namespace vespra::test
