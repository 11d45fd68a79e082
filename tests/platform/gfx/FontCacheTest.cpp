#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/FontCache.h"

namespace vespra::test {
namespace {

using namespace gfx;
using namespace gfx::detail;

std::string Describe(const TFontSpec& font) {
  return font.Family + " " + std::to_string(font.PixelHeight) + (font.Bold ? " bold" : "") + (font.Italic ? " italic" : "");
}

// An advance is taken without the glyph where the face knows it, and from the glyph where it was
// made first: either way it is the glyph's own. Embedded sets and a size that FreeType rasterises
// (or that the nearest set stands in for), asked in both orders.
TEST(FontCache, AdvancesAreTheGlyphsOwnWhicheverIsAskedFirst) {
  const TFontSpec fonts[] = {{"System", 13}, {"Arial", 12, true}, {"MS Sans Serif", 11}, {"MS Sans Serif", 37},
                             {"Arial", 29, false, true}};
  for (const TFontSpec& font : fonts) {
    const TFaceHandle face = FaceFor(font);
    for (int byte = 0; byte < 256; ++byte) {
      const auto code = static_cast<unsigned char>(byte);
      if (byte % 2 == 0) {
        const int advance = AdvanceOf(face, code);
        EXPECT_EQ(advance, GlyphOf(face, code).Advance) << Describe(font) << " byte " << byte;
      } else {
        const int advance = GlyphOf(face, code).Advance;
        EXPECT_EQ(AdvanceOf(face, code), advance) << Describe(font) << " byte " << byte;
      }
    }
  }
}

// The cache holds the last descriptions it was given; more of them than it holds, asked in turn,
// each still find their own face, and descriptions that differ in one field find different ones.
TEST(FontCache, EachDescriptionFindsItsOwnFace) {
  std::vector<TFontSpec> fonts;
  for (int height = 9; height <= 14; ++height) {
    fonts.push_back({"MS Sans Serif", height});
    fonts.push_back({"MS Sans Serif", height, true});
    fonts.push_back({"MS Sans Serif", height, false, true});
  }
  std::vector<TFaceHandle> first;
  for (const TFontSpec& font : fonts) first.push_back(FaceFor(font));
  for (std::size_t i = 0; i < fonts.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(first[i].Face, first[j].Face) << Describe(fonts[i]);
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < fonts.size(); ++i) EXPECT_EQ(FaceFor(fonts[i]).Face, first[i].Face) << Describe(fonts[i]);
  // Names that mean the same face find it whatever their spelling.
  EXPECT_EQ(FaceFor({"ARIAL", 12}).Face, FaceFor({"Arial", 12}).Face);
}

}  // namespace
}  // namespace vespra::test
