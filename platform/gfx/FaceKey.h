#pragma once
// What picks a face's glyphs: the face's family, the pixel height and the style, after the rules
// every font description goes through. Embedded glyph sets are found by it, and the glyph tool
// names the sets it writes by it, so both always agree on what a description draws with.
#include <compare>
#include <string>

#include "platform/gfx/Font.h"

namespace vespra::gfx::detail {

struct TFaceKey {
  // Lower case. The layouts' families all name Liberation Sans: "liberation sans".
  std::string Face;
  int Height = 13;
  bool Bold = false, Italic = false;
  friend auto operator<=>(const TFaceKey&, const TFaceKey&) = default;
};

// "System" is bold, as the system font of the original platform was; a negative height counts as
// its magnitude, 0 as 13, and heights above 512 are drawn at 512.
TFaceKey FaceKeyOf(const TFontSpec& font);
// The height alone, as the key has it.
int FaceHeightOf(const TFontSpec& font);

}  // namespace vespra::gfx::detail
