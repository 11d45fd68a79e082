#pragma once
// The frame the headless desktop picture draws round a dialog, as the platform's window manager
// drew a dialog's: a black outline round a thick border in the title bar's colour, the title bar
// with the system-menu box at its left and the caption centred in the rest, and a black line
// between the title bar and the client area. Its parts are sized in layout units and drawn at the
// display's scale.
#include <string>

#include "platform/display/Display.h"
#include "platform/gfx/Framebuffer.h"
#include "platform/gfx/Scale.h"

namespace vespra::display {

// The frame's reach beyond the client area at a scale, in device pixels.
TFrameExtents DesktopFrameExtents(gfx::TScale scale);

// Draws the frame of a dialog whose whole window has its top-left corner at `corner` and whose
// client area is `client` large (device pixels); the client area itself is left as it was.
void PaintDesktopFrame(gfx::TFramebuffer& desktop, gfx::TPoint corner, gfx::TSize client, const std::string& title,
                       bool active, gfx::TScale scale);

}  // namespace vespra::display
