#pragma once
// Window icons from the seam's icon pictures. Only this backend includes this header.
#include "platform/gfx/Framebuffer.h"
#include "platform/win/win32/WinApi.h"

namespace vespra::display {

// An icon of the picture's size; the pixels are opaque unless some pixel has a top byte, which is
// then every pixel's opacity (as the seam's TWindowSpec says). Null when it cannot be made; the
// caller destroys it with DestroyIcon.
HICON IconFromPicture(const gfx::TFramebuffer& picture);

}  // namespace vespra::display
