#include "platform/win/SystemInfo.h"

namespace vespra::win {

std::uint16_t FreeShare(std::uint64_t used, std::uint64_t limit) {
  if (limit == 0 || used >= limit) return 0;
  const std::uint64_t free = limit - used;
  // free * 100 / limit, rounded down, without a 128-bit type (32-bit builds have none): the
  // product is built from the binary digits of 100, highest first, and held as a quotient and a
  // remainder below `limit`, so that no step needs more than 64 bits.
  std::uint64_t quotient = 0, remainder = 0;
  for (int bit = 6; bit >= 0; --bit) {
    quotient *= 2;
    if (remainder >= limit - remainder) {
      remainder -= limit - remainder;
      ++quotient;
    } else {
      remainder *= 2;
    }
    if ((100 >> bit) & 1) {
      if (remainder >= limit - free) {
        remainder -= limit - free;
        ++quotient;
      } else {
        remainder += free;
      }
    }
  }
  return static_cast<std::uint16_t>(quotient);
}

}  // namespace vespra::win
