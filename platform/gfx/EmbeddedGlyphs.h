#pragma once
// The glyph sets rasterised when the library was built: every character of code page 1252 for
// each face, pixel height and style the dialogs draw (the glyph tool in tools/glyphs writes the
// table from the stored layouts and the class library's own fonts). They need nothing but the
// standard library to draw, on every platform.
#include <cstdint>
#include <span>

#include "platform/gfx/FaceKey.h"

namespace vespra::gfx::detail {

// Glyphs of the code page's bytes from 0x20 to 0xFF; the bytes below are control characters,
// which take no room and draw nothing.
inline constexpr int kFirstEmbeddedByte = 0x20;
inline constexpr int kEmbeddedGlyphCount = 256 - kFirstEmbeddedByte;

struct TEmbeddedGlyphSet {
  const char* Face;  // as in TFaceKey
  const char* File;  // the name of the face file the glyphs were rasterised from
  int Height;
  bool Bold, Italic;
  int Ascent, Descent, UnderlineOffset, UnderlineThickness;
  // Where each byte's packed glyph (GlyphPacking.h) starts in Data; glyphs that are the same
  // share their bytes.
  const std::uint32_t* Offsets;
  const std::uint8_t* Data;
  std::uint32_t DataSize;
};

// Every embedded set, each key once.
std::span<const TEmbeddedGlyphSet> EmbeddedGlyphSets();

// The set embedded for exactly this key, or null.
const TEmbeddedGlyphSet* FindEmbeddedSet(const TFaceKey& key);

// The set to draw with when the key has none and nothing can rasterise it: the same face before
// another, the same style before another, then the nearest height (the smaller of two as near).
// Null only when nothing is embedded.
const TEmbeddedGlyphSet* NearestEmbeddedSet(const TFaceKey& key);

}  // namespace vespra::gfx::detail
