#pragma once
// What differs between the picture a window shows and the next one, as a few rectangles, so that
// only those are sent to the server.
#include <vector>

#include "platform/gfx/Framebuffer.h"
#include "platform/gfx/Geometry.h"

namespace vespra::display {

// The changed areas, top to bottom: each covers a run of rows in which some pixel changed, from
// the leftmost to the rightmost change in those rows. Runs closer than a few rows are joined, since
// a request costs more than the few unchanged pixels it would spare. Pictures of different sizes
// differ everywhere: the whole new picture. Equal pictures give nothing.
std::vector<gfx::TRect> ChangedAreas(const gfx::TFramebuffer& before,
                                     const gfx::TFramebuffer& after);

}  // namespace vespra::display
