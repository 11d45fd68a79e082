#pragma once
// Text. Families are the layouts' names ("System", "MS Sans Serif", "Arial"); each maps to Liberation
// Sans. The sizes the dialogs draw come with the library, rasterised when it was built; other sizes
// and families are rasterised by FreeType when first drawn, where it is installed (FontCache.h).
// Text is code page 1252 throughout.
#include <string>
#include <string_view>

#include "platform/gfx/Geometry.h"

namespace vespra::gfx {

// "System" always renders bold, as the system font of the original platform did. A family that is
// not installed falls back to Liberation Sans, then to whatever sans face fontconfig offers.
struct TFontSpec {
  std::string Family = "System";
  // Character height in pixels (the em, without the leading above it), as the layouts give it.
  // A negative height counts as its magnitude, 0 as 13; heights above 512 are drawn at 512.
  int PixelHeight = 13;
  bool Bold = false;
  bool Italic = false;
  TRgb Color = 0;
  friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};

// Flags for measuring and drawing text.
enum TTextFlags : unsigned {
  tfLeft = 0,
  tfCenter = 1u << 0,      // horizontally centred in the rectangle
  tfRight = 1u << 1,
  tfVCenter = 1u << 2,     // vertically centred (single line)
  tfWordWrap = 1u << 3,    // break at blanks to the rectangle's width
  tfPrefix = 1u << 4,      // "&" underlines the next character, "&&" draws one "&"
};

// Metrics of a font: ascent + descent = line height.
struct TFontMetrics {
  int Ascent = 0, Descent = 0, LineHeight = 0;
  friend bool operator==(const TFontMetrics&, const TFontMetrics&) = default;
};

TFontMetrics MetricsOf(const TFontSpec& font);

// Width and height that PaintText would use; with tfWordWrap, lines break at maxWidth. Lines also
// break at "\n" ("\r" is ignored); other control characters take no room. Empty text measures
// as one empty line, so a label sized to its text never collapses.
TSize MeasureText(const TFontSpec& font, std::string_view text, unsigned flags = tfLeft, int maxWidth = 0);

// The path of the face file a family resolves to (for diagnostics and tests); empty when no face
// could be found, in which case text measures by a nominal line and draws nothing.
std::string ResolvedFaceFile(const TFontSpec& font);

}  // namespace vespra::gfx
