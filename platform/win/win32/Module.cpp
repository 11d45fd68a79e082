/*
 * Finds the module this code is linked into and hands out its RCDATA resources as views, without
 * copying: ModuleResources asks ThisModule for the handle once, then ResourceData for each name.
 */
#include "platform/win/win32/Module.h"

#include <string>

#include "platform/win/win32/WinApi.h"

namespace vespra::win {

TModuleHandle ThisModule() {
  HMODULE module = nullptr;
  // Any address inside this module names it; the count of loads stays as it is.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

std::string_view ResourceData(TModuleHandle module, std::string_view name) {
  const auto handle = static_cast<HMODULE>(module);
  // FindResourceA needs a terminating NUL, which a string_view does not promise.
  const std::string key(name);
  HRSRC found = FindResourceA(handle, key.c_str(), RT_RCDATA);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(handle, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return {static_cast<const char*>(bytes), SizeofResource(handle, found)};
}

std::vector<TResource> ModuleResources(std::initializer_list<std::string_view> names) {
  const TModuleHandle module = ThisModule();
  std::vector<TResource> table;
  table.reserve(names.size());
  // The entry keeps the view of the name itself, so the characters behind it must outlive the
  // table.
  for (std::string_view name : names) table.push_back({name, ResourceData(module, name)});
  return table;
}

}  // namespace vespra::win
