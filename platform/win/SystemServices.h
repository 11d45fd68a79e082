#pragma once
// The services of the machine the library runs on, as the platform it was built for gives them:
// the edition's string table, the user's date settings, the local clock and the system summary.
// The build picks one of two implementations:
// - POSIX (SystemServices.cpp): the edition's texts as compiled in (TStringTable), the settings
//   file of LoadUserProfile (Profile.h), localtime_r, and TLinuxSystemInfo.
// - Windows (win32/SystemServices.cpp): the STRINGTABLE resource of the module that holds the
//   code, WIN.INI through GetProfileString and GetProfileInt, GetLocalTime, and
//   TWin32SystemInfo.
#include <memory>
#include <span>

#include "platform/win/Clock.h"
#include "platform/win/Profile.h"
#include "platform/win/StringTable.h"
#include "platform/win/SystemInfo.h"

namespace vespra::win {

struct TSystemServices {
  std::unique_ptr<IStringTable> Strings;
  std::unique_ptr<IProfile> Profile;  // read once, when the date settings are made
  std::unique_ptr<IClock> Clock;
  std::unique_ptr<ISystemInfo> Machine;
};

// The real services. `editionStrings` are the edition's texts as compiled in; the Windows build
// reads the same texts from its module's string table instead, which its resource script was
// made from. Never fails: what cannot be read takes its defaults (see each service).
TSystemServices OpenSystemServices(std::span<const TStringEntry> editionStrings);

}  // namespace vespra::win
