#pragma once
// The scale a user asks for with VESPRA_SCALE, which every backend takes before what the desktop
// says.
#include <optional>

#include "platform/gfx/Scale.h"

namespace vespra::display {

// VESPRA_SCALE as a scale (a number from 1 to 4, rounded to a quarter), or nullopt when it is not
// set or empty. A value that is not such a number is refused with one line on standard error
// that names it, and gives scale 1.
std::optional<gfx::TScale> RequestedScale();

}  // namespace vespra::display
