/*
 * Serves glyphs from one embedded set: a character becomes its code page 1252 byte, the byte picks
 * an offset, and the packed glyph starts there. Render and AdvanceOf share this look-up, so they
 * agree on which characters are lacking. The set is held by reference and must outlive the face.
 */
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

const std::uint8_t* TEmbeddedFace::PackedOf(char32_t code, std::size_t* size) const {
  const std::optional<unsigned char> byte = win::UnicodeToCp1252(code);
  if (!byte || *byte < kFirstEmbeddedByte) return nullptr;
  // The table starts at byte 0x20, so 'A' (0x41) reads entry 33.
  const std::uint32_t offset = Set_.Offsets[*byte - kFirstEmbeddedByte];
  if (offset >= Set_.DataSize) return nullptr;
  *size = Set_.DataSize - offset;
  return Set_.Data + offset;
}

TGlyph TEmbeddedFace::Render(char32_t code) {
  std::size_t size = 0;
  const std::uint8_t* packed = PackedOf(code, &size);
  if (!packed) return {};
  return UnpackGlyph(packed, size).value_or(TGlyph{});
}

std::optional<int> TEmbeddedFace::AdvanceOf(char32_t code) {
  // A character the set lacks takes no room, as what Render gives for it.
  std::size_t size = 0;
  const std::uint8_t* packed = PackedOf(code, &size);
  // Unreadable data also gives 0 rather than nullopt, which would make the font cache render the
  // glyph to learn its advance.
  return packed ? PackedAdvance(packed, size).value_or(0) : 0;
}

}  // namespace vespra::gfx::detail
