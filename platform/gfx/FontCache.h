#pragma once
// The process-wide cache of faces and rendered glyphs behind Font.h and TPainter::PaintText.
// Internal to the graphics layer: no FreeType or fontconfig type appears here, so the seam stays
// narrow. A mutex guards it, so concurrent use is safe, though the library calls it from one thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Font.h"

namespace vespra::gfx::detail {

// A glyph as grey coverage (0 = nothing, 255 = full ink) with its placement from the pen position
// on the baseline: the coverage's top-left is at (pen.X + Left, baseline - Top).
struct TGlyph {
  int Advance = 0;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::vector<std::uint8_t> Coverage;
};

class TSizedFace;

// A face at one size and style. Handles stay valid for the life of the process.
struct TFaceHandle {
  TSizedFace* Face = nullptr;
};

TFaceHandle FaceFor(const TFontSpec& font);
TFontMetrics MetricsOf(TFaceHandle face);
// Underline offset below the baseline and thickness, in pixels.
void UnderlineOf(TFaceHandle face, int* offset, int* thickness);
// The glyph of a Unicode character; an empty glyph when no face could be opened.
const TGlyph& GlyphOf(TFaceHandle face, char32_t code);
std::string FileOf(TFaceHandle face);

}  // namespace vespra::gfx::detail
