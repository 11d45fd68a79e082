#include "platform/display/x11/HostWindow.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/display/x11/ClientProcess.h"
#include "platform/win/AttachChannel.h"

namespace vespra::display {
namespace {

// The fields of WM_HINTS as the property holds them: flags first, the window group ninth.
constexpr std::size_t kHintsGroupField = 8;
constexpr long kHintsGroupFlag = 1L << 6;  // WindowGroupHint

// A property of 32-bit items, as longs (Xlib's form for them); nullopt when the window has none
// of that type or is gone.
std::optional<std::vector<long>> LongsOf(const TXlib& x, Display* display, Window window,
                                         Atom property, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (x.GetWindowProperty(display, window, property, 0, 64, False, type, &actual, &format, &count,
                          &after, &data) != Success)
    return std::nullopt;
  std::optional<std::vector<long>> items;
  if (data && actual == type && format == 32)
    items.emplace(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  if (data) x.Free(data);
  return items;
}

std::optional<std::string> TextOf(const TXlib& x, Display* display, Window window, Atom property) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (x.GetWindowProperty(display, window, property, 0, 256, False, XA_STRING, &actual, &format,
                          &count, &after, &data) != Success)
    return std::nullopt;
  std::optional<std::string> text;
  if (data && actual == XA_STRING && format == 8)
    text.emplace(reinterpret_cast<char*>(data), count);
  if (data) x.Free(data);
  return text;
}

// Whether the window stands on the server at all: asking a gone window for a property fails.
bool Exists(const TXlib& x, Display* display, Window window) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = x.GetWindowProperty(display, window, XA_WM_HINTS, 0, 0, False, AnyPropertyType,
                                         &actual, &format, &count, &after, &data);
  if (data) x.Free(data);
  return status == Success;
}

// Whether this process made the window. The server knows for a client on this machine; else the
// window's own word, which counts only when it was set on this machine (_NET_WM_PID goes with
// WM_CLIENT_MACHINE).
bool MadeByThisProcess(const TXlib& x, Display* display, Window window, Atom pidAtom) {
  if (const std::optional<pid_t> process = ProcessOfWindow(display, window))
    return *process == getpid();
  const std::optional<std::vector<long>> pid = LongsOf(x, display, window, pidAtom, XA_CARDINAL);
  if (!pid || pid->empty() || pid->front() != long(getpid())) return false;
  const std::optional<std::string> machine = TextOf(x, display, window, XA_WM_CLIENT_MACHINE);
  if (!machine) return true;
  char host[HOST_NAME_MAX + 1] = {};
  return gethostname(host, sizeof host - 1) == 0 && *machine == host;
}

}  // namespace

THostWindow FindHostWindow(const TXlib& x, Display* display, Window root, const THostAtoms& atoms,
                           std::optional<unsigned long> attached, const std::vector<Window>& ours,
                           std::string& problem) {
  problem.clear();
  if (attached == win::kNoHostWindow) return {};
  auto isOurs = [&](Window w) { return std::find(ours.begin(), ours.end(), w) != ours.end(); };
  THostWindow host;
  if (attached) {
    if (!Exists(x, display, Window(*attached))) {
      char line[128];
      std::snprintf(line, sizeof line, "there is no window 0x%lx to attach the dialog to",
                    *attached);
      problem = line;
      return {};
    }
    host.Transient = Window(*attached);
  } else {
    const std::optional<std::vector<long>> active =
        LongsOf(x, display, root, atoms.ActiveWindow, XA_WINDOW);
    if (!active || active->empty() || active->front() == 0 || isOurs(Window(active->front())))
      return {};
    host.Transient = Window(active->front());
    if (!MadeByThisProcess(x, display, host.Transient, atoms.WmPid)) return {};
    // The host's task takes no input while the dialog is modal, in any of its windows.
    host.Blocked.push_back(host.Transient);
    if (const std::optional<std::vector<long>> clients =
            LongsOf(x, display, root, atoms.ClientList, XA_WINDOW))
      for (const long client : *clients) {
        const Window w = Window(client);
        if (w != host.Transient && !isOurs(w) && MadeByThisProcess(x, display, w, atoms.WmPid))
          host.Blocked.push_back(w);
      }
  }
  if (isOurs(host.Transient)) return {};
  // The dialog joins the host's group: the one its hints name, or the one it leads.
  host.Group = host.Transient;
  if (const std::optional<std::vector<long>> hints =
          LongsOf(x, display, host.Transient, XA_WM_HINTS, XA_WM_HINTS))
    if (hints->size() > kHintsGroupField && ((*hints)[0] & kHintsGroupFlag) &&
        (*hints)[kHintsGroupField])
      host.Group = Window((*hints)[kHintsGroupField]);
  return host;
}

}  // namespace vespra::display
