#include "platform/display/ScaleSetting.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vespra::display {

std::optional<gfx::TScale> RequestedScale() {
  const char* value = std::getenv("VESPRA_SCALE");
  if (!value || !*value) return std::nullopt;
  if (const std::optional<gfx::TScale> scale = gfx::TScale::Parse(value)) return scale;
  // A value from a broken script can be anything: the line names no more of it than reads well.
  constexpr std::size_t kShown = 40;
  std::string shown(value);
  if (shown.size() > kShown) shown = shown.substr(0, kShown) + "...";
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  std::fprintf(stderr, "vespra: VESPRA_SCALE '%s' is not a number from 1 to 4; scale 1 is used\n", shown.c_str());
  return gfx::TScale{};
}

}  // namespace vespra::display
