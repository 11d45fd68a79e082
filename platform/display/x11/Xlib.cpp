#include "platform/display/x11/Xlib.h"

#include <dlfcn.h>

namespace vespra::display {
namespace {

constexpr const char* kXlibFile = "libX11.so.6";

struct TLoaded {
  TXlib Functions;
  std::string Error;  // empty when every function was bound
};

// One function by its name; a missing one is said in `error` (the first only).
void* Bind(void* library, const char* name, std::string& error) {
  void* function = dlsym(library, name);
  if (!function && error.empty()) error = std::string("Xlib has no function ") + name;
  return function;
}

TLoaded Load() {
  TLoaded loaded;
  // Lazy binding: Xlib's own calls into libxcb are bound as they are first made. No-delete: see
  // the header; a host that links Xlib itself shares this copy and its error handlers.
  void* library = dlopen(kXlibFile, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  if (!library) {
    const char* why = dlerror();
    loaded.Error = std::string("cannot load Xlib (") + (why ? why : kXlibFile) + ")";
    return loaded;
  }
#define VESPRA_XLIB_BIND(name) \
  loaded.Functions.name =      \
      reinterpret_cast<decltype(loaded.Functions.name)>(Bind(library, "X" #name, loaded.Error));
  VESPRA_XLIB_FUNCTIONS(VESPRA_XLIB_BIND)
  VESPRA_XLIB_BIND(ESetWireToError)
#undef VESPRA_XLIB_BIND
  return loaded;
}

}  // namespace

const TXlib* LoadXlib(std::string& error) {
  static const TLoaded loaded = Load();
  if (!loaded.Error.empty()) {
    error = loaded.Error;
    return nullptr;
  }
  return &loaded.Functions;
}

}  // namespace vespra::display
