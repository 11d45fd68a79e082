/*
 * Takes the date from one GetLocalTime reading, so year, month and day agree.
 */
#include "platform/win/win32/Win32Clock.h"

#include "platform/win/win32/WinApi.h"

namespace vespra::win {

TLocalDate TWin32Clock::LocalDate() const {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay};
}

}  // namespace vespra::win
