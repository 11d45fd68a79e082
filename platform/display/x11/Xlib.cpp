#include "platform/display/x11/Xlib.h"

#include <dlfcn.h>

#include <type_traits>

namespace vespra::display {
namespace {

constexpr const char* kXlibFile = "libX11.so.6";

struct TLoaded {
  TXlib Functions;
  std::string Error;  // empty when every function was bound
};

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
  auto bind = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    if (!function && loaded.Error.empty())
      loaded.Error = std::string("Xlib has no function ") + name;
  };
#define VESPRA_XLIB_BIND(name) bind(loaded.Functions.name, "X" #name);
  VESPRA_XLIB_FUNCTIONS(VESPRA_XLIB_BIND)
#undef VESPRA_XLIB_BIND
  bind(loaded.Functions.ESetWireToError, "XESetWireToError");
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
