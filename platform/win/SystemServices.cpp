/*
 * Builds the four POSIX services in the member order of TSystemServices; the string table only
 * views editionStrings, whose entries must outlive it.
 */
#include "platform/win/SystemServices.h"

#include "platform/win/LinuxSystemInfo.h"

namespace vespra::win {

TSystemServices OpenSystemServices(std::span<const TStringEntry> editionStrings) {
  return {std::make_unique<TStringTable>(editionStrings),
          std::make_unique<TIniProfile>(LoadUserProfile()), std::make_unique<TSystemClock>(),
          std::make_unique<TLinuxSystemInfo>()};
}

}  // namespace vespra::win
