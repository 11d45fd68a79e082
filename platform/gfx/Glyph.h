#pragma once
// A glyph and a face's metrics as the text code uses them, wherever they came from: embedded at
// build time or rasterised at run time.
#include <cstdint>
#include <vector>

#include "platform/gfx/Font.h"

namespace vespra::gfx::detail {

// A glyph as grey coverage (0 = nothing, 255 = full ink) with its placement from the pen position
// on the baseline: the coverage's top-left is at (pen.X + Left, baseline - Top).
struct TGlyph {
  int Advance = 0;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::vector<std::uint8_t> Coverage;
  friend bool operator==(const TGlyph&, const TGlyph&) = default;
};

// A face's line metrics and where its underline goes: offset below the baseline and thickness,
// in pixels.
struct TFaceMetrics {
  TFontMetrics Line;
  int UnderlineOffset = 1, UnderlineThickness = 1;
  friend bool operator==(const TFaceMetrics&, const TFaceMetrics&) = default;
};

}  // namespace vespra::gfx::detail
