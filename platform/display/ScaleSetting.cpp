#include "platform/display/ScaleSetting.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win/Excerpt.h"

namespace vespra::display {

std::optional<gfx::TScale> RequestedScale() {
  const char* value = std::getenv("VESPRA_SCALE");
  if (!value || !*value) return std::nullopt;
  if (const std::optional<gfx::TScale> scale = gfx::TScale::Parse(value)) return scale;
  // A value from a broken script can be anything: the line names no more of it than reads well
  // (a scale is a few characters, so less than other values show).
  constexpr std::size_t kShown = 40;
  std::fprintf(stderr, "vespra: VESPRA_SCALE '%s' is not a number from 1 to 4; scale 1 is used\n",
               win::Excerpt(value, kShown).c_str());
  return gfx::TScale{};
}

}  // namespace vespra::display
