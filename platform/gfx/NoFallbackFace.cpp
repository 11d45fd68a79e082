// Builds without a font engine (Windows) draw only the embedded glyph sets; the font cache then
// stands in the nearest embedded size for any other.
#include "platform/gfx/RasterFace.h"

namespace vespra::gfx::detail {

std::unique_ptr<TRasterFace> OpenFallbackFace(const TFaceKey&) { return nullptr; }

}  // namespace vespra::gfx::detail
