#pragma once
// A face at one size and style as the font cache sees it: its metrics and a way to get each glyph,
// whether the glyphs were rasterised when the library was built (TEmbeddedFace) or are rasterised
// now (the FreeType fallback, on Linux only).
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/FaceKey.h"
#include "platform/gfx/Glyph.h"

namespace vespra::gfx::detail {

class TRasterFace {
 public:
  virtual ~TRasterFace() = default;
  virtual const TFaceMetrics& Metrics() const = 0;
  // The face file the glyphs come from (for embedded glyphs, the name of the file they were
  // rasterised from), for diagnostics and tests.
  virtual const std::string& File() const = 0;
  // The glyph of a Unicode character at or above U+0020; an empty glyph when it cannot be drawn.
  virtual TGlyph Render(char32_t code) = 0;
  // The advance of Render(code), when the face knows it without rendering; nullopt otherwise.
  // Text is measured before it is drawn, and some of it only measured.
  virtual std::optional<int> AdvanceOf(char32_t) { return std::nullopt; }
};

// The face rasterised at run time for a key that no embedded set holds. Null where the build has
// no font engine (Windows), where FreeType is not installed, or when no face file is found.
// Faces are not safe for concurrent use; the font cache serialises every call.
std::unique_ptr<TRasterFace> OpenFallbackFace(const TFaceKey& key);

}  // namespace vespra::gfx::detail
