#include "platform/win/Clock.h"

#include <ctime>

namespace vespra::win {

TLocalDate TSystemClock::LocalDate() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r is the thread-safe form; it fails only for times no machine clock gives.
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) return {};
  // A year that does not fit is no date at all (year 0), never another year modulo 65536.
  const long long year = static_cast<long long>(local.tm_year) + 1900;
  if (year < 0 || year > 0xFFFF) return {};
  return {static_cast<std::uint16_t>(year),
          static_cast<std::uint16_t>(local.tm_mon + 1), static_cast<std::uint16_t>(local.tm_mday)};
}

}  // namespace vespra::win
