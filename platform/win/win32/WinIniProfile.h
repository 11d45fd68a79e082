#pragma once
// The international settings where Windows keeps them: read with GetProfileString and
// GetProfileInt, the WIN.INI interface. On Windows NT the system maps WIN.INI's [intl] section to
// the user's regional settings, so the date text follows the Control Panel; under Wine it is the
// prefix's win.ini.
#include "platform/win/Profile.h"

namespace vespra::win {

// The values are the platform's own: quotes around a value are dropped and blanks at the end of
// the default are cut, as GetProfileString does; GetProfileInt reads a number as Windows reads it.
// A buffer larger than 64 KiB is taken as 64 KiB (no WIN.INI line is that long).
class TWinIniProfile final : public IProfile {
 public:
  std::string GetProfileString(std::string_view section, std::string_view key,
                               std::string_view defaultValue,
                               std::size_t bufferSize) const override;
  int GetProfileInt(std::string_view section, std::string_view key,
                    int defaultValue) const override;
};

}  // namespace vespra::win
