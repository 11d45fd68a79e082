#include "platform/display/x11/ErrorTrap.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace vespra::display {
namespace {

// Guards the list the handler reads; never held while Xlib is called.
std::mutex& OursMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<Display*>& Ours() {
  static std::vector<Display*> displays;
  return displays;
}
// Serialises installing and removing the handler.
std::mutex& InstallMutex() {
  static std::mutex mutex;
  return mutex;
}
XIOErrorHandler gPreviousIOError = nullptr;

bool IsOurs(Display* d) {
  std::lock_guard lock(OursMutex());
  return std::find(Ours().begin(), Ours().end(), d) != Ours().end();
}

Bool DropError(Display*, XErrorEvent*, xError*) { return False; }

// Set while this thread passes a failure on: two copies of the library (the two editions) that
// installed their handlers over each other in turn may each pass on to the other, and a failure
// must then end instead of going round.
thread_local bool tPassingOn = false;

int OnIOError(Display* d) {
  // Returning lets Xlib go on to the connection's exit handler, which marks our display dead.
  if (IsOurs(d) || tPassingOn || !gPreviousIOError) return 0;
  tPassingOn = true;
  const int result = gPreviousIOError(d);
  tPassingOn = false;
  return result;
}

// A handler of ours can be kept where we cannot take it back: a host's error trap saves the
// handler it replaces and puts it back later, which may be after our call has ended, and the
// other edition installs its handler over ours and later restores ours. Xlib would then call into
// this library after the host unloaded it. So a library that has installed the handler stays
// loaded for the rest of the process, as Xlib does; the handler passes on whatever is not ours.
void StayLoaded() {
  static const bool kept = [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OnIOError), &info) && info.dli_fname)
      dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return true;
  }();
  (void)kept;
}

}  // namespace

void TrapErrorsOf(const TXlib& xlib, Display* connection) {
  // Every error code, core and extension alike: a dropped error still fails its request, and
  // the calls that wait for a reply report that as they always do.
  for (int code = 1; code < 256; ++code) xlib.ESetWireToError(connection, code, DropError);
  std::lock_guard install(InstallMutex());
  bool first = false;
  {
    std::lock_guard lock(OursMutex());
    first = Ours().empty();
    Ours().push_back(connection);
  }
  if (!first) return;
  StayLoaded();
  // Ours may still be installed (a host put it back after our last connection closed); what it
  // passes on to then stays what it was, never itself.
  if (XIOErrorHandler previous = xlib.SetIOErrorHandler(OnIOError); previous != OnIOError)
    gPreviousIOError = previous;
}

void ReleaseErrorsOf(const TXlib& xlib, Display* connection) {
  std::lock_guard install(InstallMutex());
  {
    std::lock_guard lock(OursMutex());
    std::erase(Ours(), connection);
    if (!Ours().empty()) return;
  }
  if (XIOErrorHandler current = xlib.SetIOErrorHandler(gPreviousIOError); current != OnIOError)
    xlib.SetIOErrorHandler(current);
}

}  // namespace vespra::display
