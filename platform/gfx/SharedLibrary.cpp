#include "platform/gfx/SharedLibrary.h"

#include <dlfcn.h>

namespace vespra::gfx::detail {

TSharedLibrary::TSharedLibrary(const char* soname)
    // Local, so that none of its symbols can stand in for a host's own; lazy, so that only the
    // functions called are bound.
    : Handle_(dlopen(soname, RTLD_LAZY | RTLD_LOCAL)), Complete_(Handle_ != nullptr) {}

void* TSharedLibrary::Symbol(const char* name) const { return Handle_ ? dlsym(Handle_, name) : nullptr; }

}  // namespace vespra::gfx::detail
