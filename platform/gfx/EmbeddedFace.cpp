#include "platform/gfx/EmbeddedFace.h"

#include "platform/gfx/GlyphPacking.h"
#include "platform/win/CodePage.h"

namespace vespra::gfx::detail {

TEmbeddedFace::TEmbeddedFace(const TEmbeddedGlyphSet& set) : Set_(set), File_(set.File) {
  Metrics_.Line.Ascent = set.Ascent;
  Metrics_.Line.Descent = set.Descent;
  Metrics_.Line.LineHeight = set.Ascent + set.Descent;
  Metrics_.UnderlineOffset = set.UnderlineOffset;
  Metrics_.UnderlineThickness = set.UnderlineThickness;
}

TGlyph TEmbeddedFace::Render(char32_t code) {
  const std::optional<unsigned char> byte = win::UnicodeToCp1252(code);
  if (!byte || *byte < kFirstEmbeddedByte) return {};
  const std::uint32_t offset = Set_.Offsets[*byte - kFirstEmbeddedByte];
  if (offset >= Set_.DataSize) return {};
  return UnpackGlyph(Set_.Data + offset, Set_.DataSize - offset).value_or(TGlyph{});
}

}  // namespace vespra::gfx::detail
