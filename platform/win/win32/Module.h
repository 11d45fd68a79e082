#pragma once
// Modules (the DLL or the program that code is linked into) as the Win32 services see them, and
// the named data a module carries as resources. A module is named by its HMODULE, held here as an
// opaque pointer so that the header needs no <windows.h>.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/win/Resource.h"

namespace vespra::win {

using TModuleHandle = void*;

// The module that holds this code: the edition DLL when linked into one, else the program.
TModuleHandle ThisModule();

// The bytes of the module's RCDATA resource named `name` (found with FindResource), valid as
// long as the module stays loaded; empty when there is no such resource.
std::string_view ResourceData(TModuleHandle module, std::string_view name);

// A resource table of this module's RCDATA resources of the given names, in that order, for the
// class library's resource lookups; a name the module lacks stands with no bytes, as a missing
// resource does.
std::vector<TResource> ModuleResources(std::initializer_list<std::string_view> names);

}  // namespace vespra::win
