/*
 * Binds five libXRes functions at run time and uses them to ask the X server for the pid behind a
 * window. ProcessOfWindow needs the table from LoadXRes, then the extension, then a recent enough
 * version, before it sends the query; a failure at any of these steps gives nullopt.
 */
#include "platform/display/x11/ClientProcess.h"

#include <dlfcn.h>

#include <X11/extensions/XRes.h>

namespace vespra::display {
namespace {

constexpr const char* kXResFile = "libXRes.so.1";

struct TXRes {
  // decltype takes only the type from the header, so the library needs no link against libXRes.
  decltype(&::XResQueryExtension) QueryExtension = nullptr;
  decltype(&::XResQueryVersion) QueryVersion = nullptr;
  decltype(&::XResQueryClientIds) QueryClientIds = nullptr;
  decltype(&::XResGetClientPid) GetClientPid = nullptr;
  decltype(&::XResClientIdsDestroy) ClientIdsDestroy = nullptr;
  bool Bound() const {
    return QueryExtension && QueryVersion && QueryClientIds && GetClientPid && ClientIdsDestroy;
  }
};

template <typename T>
void Bind(void* library, const char* name, T& function) {
  function = reinterpret_cast<T>(dlsym(library, name));
}

// Null when libXRes is not installed (the dialogs then go by _NET_WM_PID alone). It stays loaded:
// it hooks the closing of every display it was used on.
const TXRes* LoadXRes() {
  // Runs once per process, and a failed load is remembered too: later calls don't try again.
  static const TXRes loaded = [] {
    TXRes x;
    void* library = dlopen(kXResFile, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (!library) return x;
    Bind(library, "XResQueryExtension", x.QueryExtension);
    Bind(library, "XResQueryVersion", x.QueryVersion);
    Bind(library, "XResQueryClientIds", x.QueryClientIds);
    Bind(library, "XResGetClientPid", x.GetClientPid);
    Bind(library, "XResClientIdsDestroy", x.ClientIdsDestroy);
    return x;
  }();
  // All or nothing: a libXRes that lacks one of the five counts as absent, so callers need no
  // check per function.
  return loaded.Bound() ? &loaded : nullptr;
}

}  // namespace

std::optional<pid_t> ProcessOfWindow(Display* display, Window window) {
  const TXRes* x = LoadXRes();
  if (!x) return std::nullopt;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!x->QueryExtension(display, &event, &error) || !x->QueryVersion(display, &major, &minor))
    return std::nullopt;
  // Client ids came with 1.2: 1.1 stops here, 1.2 and 2.0 go on.
  if (major < 1 || (major == 1 && minor < 2)) return std::nullopt;
  XResClientIdSpec asked{window, XRES_CLIENT_ID_PID_MASK};  // the client behind this window, by its pid
  long count = 0;
  XResClientIdValue* ids = nullptr;
  if (x->QueryClientIds(display, 1, &asked, &count, &ids) != Success) return std::nullopt;
  std::optional<pid_t> process;
  // GetClientPid gives -1 for an entry that holds no pid, so the first positive one is taken.
  for (long i = 0; i < count && !process; ++i) {
    const pid_t pid = x->GetClientPid(&ids[i]);
    if (pid > 0) process = pid;
  }
  x->ClientIdsDestroy(count, ids);
  return process;
}

}  // namespace vespra::display
