/*
 * Bundles the Windows services in the member order of TSystemServices; the parameter stays unnamed
 * because the texts come from the module TModuleStringTable takes by default.
 */
#include "platform/win/SystemServices.h"

#include "platform/win/win32/ModuleStringTable.h"
#include "platform/win/win32/Win32Clock.h"
#include "platform/win/win32/Win32SystemInfo.h"
#include "platform/win/win32/WinIniProfile.h"

namespace vespra::win {

TSystemServices OpenSystemServices(std::span<const TStringEntry>) {
  return {std::make_unique<TModuleStringTable>(), std::make_unique<TWinIniProfile>(),
          std::make_unique<TWin32Clock>(), std::make_unique<TWin32SystemInfo>()};
}

}  // namespace vespra::win
