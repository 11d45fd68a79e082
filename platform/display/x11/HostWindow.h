#pragma once
// The window of the host that a dialog without an owner of ours is transient for, so that window
// managers keep the modal dialog above it (the platform's dialogs were owned by their task's
// active window). It is the window the `vespra` command was asked to attach to, or else the
// host's active top-level window, when that belongs to the calling process: the X server says
// which process made it (X-Resource), or the window says so itself (_NET_WM_PID, on this machine).
#include <optional>
#include <string>
#include <vector>

#include "platform/display/x11/Xlib.h"

namespace vespra::display {

struct THostWindow {
  Window Transient = 0;  // the window to be transient for; 0 for none
  Window Group = 0;      // the group it leads or belongs to (its WM_HINTS), or itself
  // The calling process's own top-level windows (the host's and, as the window manager lists
  // them, any other), which take no input while a modal dialog is shown; none for a window of
  // another program.
  std::vector<Window> Blocked;
};

// The atoms the look-up reads, interned with the display's others in one round trip.
struct THostAtoms {
  Atom ActiveWindow = 0;  // _NET_ACTIVE_WINDOW
  Atom WmPid = 0;         // _NET_WM_PID
  Atom ClientList = 0;    // _NET_CLIENT_LIST
};

// `attached` is the window the command named, if any, or kNoHostWindow when the command said
// that its process has none (AttachChannel.h), and nothing is looked for; when a named window is
// not on the display, `problem` says so in a line for the user and no window is taken. The
// windows of `ours` (this connection's) are never a host.
THostWindow FindHostWindow(const TXlib& x, Display* display, Window root, const THostAtoms& atoms,
                           std::optional<unsigned long> attached, const std::vector<Window>& ours,
                           std::string& problem);

}  // namespace vespra::display
