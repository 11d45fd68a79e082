#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/EmbeddedFace.h"
#include "platform/gfx/EmbeddedGlyphs.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GlyphPacking.h"
#include "platform/gfx/RasterFace.h"
#include "platform/win/CodePage.h"

namespace vespra::test {
namespace {

using namespace gfx;
using namespace gfx::detail;

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

TFaceKey KeyOf(const TEmbeddedGlyphSet& set) { return {set.Face, set.Height, set.Bold, set.Italic}; }

std::string Describe(const TFaceKey& key) {
  return key.Face + " " + std::to_string(key.Height) + (key.Bold ? " bold" : "") + (key.Italic ? " italic" : "");
}

// The embedded sets are what the run-time FreeType path draws on this machine, glyph for glyph:
// the same placement, advance and coverage (in the box of the ink, which draws the same pixels),
// and the same line and underline metrics. A machine without the face files cannot say.
TEST(EmbeddedGlyphs, EverySetIsWhatFreeTypeDrawsHere) {
  ASSERT_FALSE(EmbeddedGlyphSets().empty());
  std::vector<std::string> missing;
  for (const TEmbeddedGlyphSet& set : EmbeddedGlyphSets()) {
    const TFaceKey key = KeyOf(set);
    std::unique_ptr<TRasterFace> rasterised = OpenFallbackFace(key);
    if (!rasterised || BaseName(rasterised->File()) != set.File) {
      missing.push_back(Describe(key) + " (" + set.File + ")");
      continue;
    }
    TEmbeddedFace embedded(set);
    EXPECT_EQ(embedded.Metrics(), rasterised->Metrics()) << Describe(key);
    for (int byte = kFirstEmbeddedByte; byte < 256; ++byte) {
      const char32_t code = win::Cp1252ToUnicode(static_cast<unsigned char>(byte));
      EXPECT_EQ(embedded.Render(code), CropToInk(rasterised->Render(code))) << Describe(key) << " byte " << byte;
    }
  }
  if (missing.size() == EmbeddedGlyphSets().size())
    GTEST_SKIP() << "FreeType or the face files the sets were rasterised from are not installed here, e.g. "
                 << missing.front();
  EXPECT_TRUE(missing.empty()) << missing.size() << " sets could not be compared, e.g. " << missing.front();
}

TEST(EmbeddedGlyphs, EachKeyIsEmbeddedOnceAndFoundExactly) {
  for (const TEmbeddedGlyphSet& set : EmbeddedGlyphSets()) EXPECT_EQ(FindEmbeddedSet(KeyOf(set)), &set) << set.Height;
  EXPECT_EQ(FindEmbeddedSet({"liberation sans", 500, false, false}), nullptr);
  EXPECT_EQ(FindEmbeddedSet({"no such face", 13, true, false}), nullptr);
}

TEST(EmbeddedGlyphs, TheNearestSetKeepsFaceAndStyleBeforeHeight) {
  // Built from the table itself, so the cases hold whichever sizes the build embeds.
  const TEmbeddedGlyphSet* boldThirteen = FindEmbeddedSet({"liberation sans", 13, true, false});
  const TEmbeddedGlyphSet* regularEleven = FindEmbeddedSet({"liberation sans", 11, false, false});
  ASSERT_NE(boldThirteen, nullptr);
  ASSERT_NE(regularEleven, nullptr);
  struct Case {
    TFaceKey Key;
    const TEmbeddedGlyphSet* Expect;
  } cases[] = {
      {{"liberation sans", 13, true, false}, boldThirteen},
      {{"some unknown face", 13, true, false}, boldThirteen},  // an unknown family draws as the layouts' face
      {{"liberation sans", 10, false, false}, regularEleven},  // below every regular set: the smallest one
      {{"liberation sans", 1, true, false}, FindEmbeddedSet({"liberation sans", 11, true, false})},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestEmbeddedSet(c.Key), c.Expect) << Describe(c.Key);
  // Between two heights the nearer wins, the smaller of two as near.
  const TEmbeddedGlyphSet* nearest = NearestEmbeddedSet({"liberation sans", 25, true, false});
  ASSERT_NE(nearest, nullptr);
  EXPECT_TRUE(nearest->Bold);
  EXPECT_LE(std::abs(nearest->Height - 25), 1);
  if (FindEmbeddedSet({"liberation sans", 24, true, false}) && FindEmbeddedSet({"liberation sans", 26, true, false})) {
    EXPECT_EQ(nearest->Height, 24);
  }
}

TEST(EmbeddedGlyphs, CharactersOutsideTheCodePageDrawNothing) {
  TEmbeddedFace face(EmbeddedGlyphSets().front());
  EXPECT_EQ(face.Render(U'\x4E2D'), TGlyph{});
  EXPECT_EQ(face.Render(U'\x01'), TGlyph{});
  EXPECT_GT(face.Render(U'\x20AC').Width, 0);  // the euro sign is byte 0x80
}

// The dialogs' sizes draw from the embedded sets; any other size is rasterised at run time, from
// the face file itself.
TEST(EmbeddedGlyphs, TheFontCacheTakesTheEmbeddedSetFirst) {
  const TEmbeddedGlyphSet* set = FindEmbeddedSet({"liberation sans", 13, true, false});
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(ResolvedFaceFile({"System", 13}), set->File);
  EXPECT_EQ(ResolvedFaceFile({"MS Sans Serif", 13, true}), set->File);
  const std::string rasterised = ResolvedFaceFile({"System", 71});
  if (rasterised.empty()) GTEST_SKIP() << "no FreeType or no face file here";
  EXPECT_NE(rasterised, set->File);
  EXPECT_EQ(BaseName(rasterised), set->File);
}

}  // namespace
}  // namespace vespra::test
