#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/GlyphPacking.h"

namespace vespra::test {
namespace {

using namespace gfx::detail;

TGlyph Glyph(int width, int height, std::vector<std::uint8_t> coverage, int left = 1, int top = 9, int advance = 7) {
  return {advance, left, top, width, height, std::move(coverage)};
}

std::optional<TGlyph> RoundTrip(const TGlyph& glyph) {
  std::vector<std::uint8_t> packed;
  if (!PackGlyph(glyph, &packed)) return std::nullopt;
  return UnpackGlyph(packed.data(), packed.size());
}

TEST(GlyphPacking, CropsToTheInk) {
  // A 4 x 3 box whose ink is the middle two pixels of the second row.
  const TGlyph glyph = Glyph(4, 3, {0, 0, 0, 0, 0, 80, 255, 0, 0, 0, 0, 0}, -2, 10);
  EXPECT_EQ(CropToInk(glyph), Glyph(2, 1, {80, 255}, -1, 9));
  // Without ink only the advance is left.
  EXPECT_EQ(CropToInk(Glyph(3, 2, std::vector<std::uint8_t>(6, 0))), (TGlyph{7, 0, 0, 0, 0, {}}));
}

TEST(GlyphPacking, EveryCoverageComesBackAsItWas) {
  std::vector<std::uint8_t> ramp(256);
  for (int i = 0; i < 256; ++i) ramp[std::size_t(i)] = std::uint8_t(i == 0 ? 1 : i);
  std::vector<std::uint8_t> longRuns(300, 255);
  longRuns.insert(longRuns.end(), 599, 0);
  longRuns.push_back(9);
  std::vector<std::uint8_t> alternating;
  for (int i = 0; i < 40; ++i) alternating.push_back(i % 2 ? 255 : 0);
  alternating.front() = 3;
  alternating.back() = 3;
  const TGlyph cases[] = {
      Glyph(16, 16, ramp),                        // every value as a single pixel
      Glyph(30, 30, longRuns),                    // runs longer than one run byte holds, across rows
      Glyph(40, 1, alternating),                  // runs of one
      Glyph(1, 1, {255}, -128, 127, -128),        // the extremes of the placement bytes
      Glyph(255, 1, std::vector<std::uint8_t>(255, 17), 127, -128, 127),
      TGlyph{5, 0, 0, 0, 0, {}},                  // a blank
  };
  for (const TGlyph& glyph : cases) {
    std::optional<TGlyph> back = RoundTrip(glyph);
    ASSERT_TRUE(back) << glyph.Width << "x" << glyph.Height;
    EXPECT_EQ(*back, CropToInk(glyph)) << glyph.Width << "x" << glyph.Height;
  }
}

TEST(GlyphPacking, RefusesWhatItCannotHold) {
  std::vector<std::uint8_t> packed;
  EXPECT_FALSE(PackGlyph(Glyph(1, 1, {1}, 0, 0, 128), &packed));
  EXPECT_FALSE(PackGlyph(Glyph(1, 1, {1}, -129), &packed));
  EXPECT_FALSE(PackGlyph(Glyph(256, 1, std::vector<std::uint8_t>(256, 1)), &packed));
  EXPECT_TRUE(packed.empty());
}

TEST(GlyphPacking, UnpackingStopsAtTheEndOfItsBytes) {
  std::vector<std::uint8_t> packed;
  ASSERT_TRUE(PackGlyph(Glyph(3, 2, {1, 0, 0, 0, 255, 255}), &packed));
  for (std::size_t size = 0; size < packed.size(); ++size)
    EXPECT_FALSE(UnpackGlyph(packed.data(), size)) << "cut at " << size;
  // A run that would overfill the box is refused rather than written past it.
  const std::uint8_t overlong[] = {7, 0, 9, 2, 2, 0, 200};
  EXPECT_FALSE(UnpackGlyph(overlong, sizeof overlong));
}

}  // namespace
}  // namespace vespra::test
