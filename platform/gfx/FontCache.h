#pragma once
// The process-wide cache of faces and their glyphs behind Font.h and TPainter::PaintText. A face is
// drawn from its embedded glyph set when the library carries one for its face, height and style;
// otherwise FreeType rasterises it (Linux), and where that cannot be done the nearest embedded set
// stands in. Internal to the graphics layer: no FreeType or fontconfig type appears here, so the
// seam stays narrow. A mutex guards it, so concurrent use is safe, though the library calls it from
// one thread.
#include <string>

#include "platform/gfx/Font.h"
#include "platform/gfx/Glyph.h"

namespace vespra::gfx::detail {

class TSizedFace;

// A face at one size and style. Handles stay valid for the life of the process.
struct TFaceHandle {
  TSizedFace* Face = nullptr;
};

TFaceHandle FaceFor(const TFontSpec& font);
TFontMetrics MetricsOf(TFaceHandle face);
// Underline offset below the baseline and thickness, in pixels.
void UnderlineOf(TFaceHandle face, int* offset, int* thickness);
// The glyph of a code page 1252 byte, the form all text takes inside the library; an empty glyph
// for control characters and when no face could be opened.
const TGlyph& GlyphOf(TFaceHandle face, unsigned char code);
// GlyphOf(face, code).Advance, without making the glyph where the face knows its advance.
int AdvanceOf(TFaceHandle face, unsigned char code);
std::string FileOf(TFaceHandle face);

}  // namespace vespra::gfx::detail
