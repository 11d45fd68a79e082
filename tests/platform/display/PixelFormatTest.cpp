// Our pixels as an X screen's pixel values: through channel masks of any width, and as the
// nearest of a palette.
#include <gtest/gtest.h>

#include "platform/display/x11/PixelFormat.h"

namespace vespra::display {
namespace {

// Turns colours into the pixel values of a screen, either by fitting each channel to its mask or
// by finding the closest entry of a palette. A format is built once from masks or from a palette,
// and Pixel then converts one colour at a time. Native tells whether the masks match the 8-8-8
// layout with red highest.
TEST(PixelFormatTest, ChannelsFollowTheirMasksAtEveryWidth) {
  struct TCase {
    const char* Name;
    unsigned long Red, Green, Blue;
    gfx::TRgb Colour;
    unsigned long Want;
  };
  // A narrower channel drops its low bits: in 5-6-5, 0x84 is 132 and 132 / 4 = 33, while 0x0F
  // gives 15 / 8 = 1. A wider one is stretched and rounded: 192 * 1023 / 255 is about 770.3, so
  // 770, and 128 gives about 513.5, so 514.
  const TCase cases[] = {
      {"8-8-8 white", 0xFF0000, 0xFF00, 0xFF, gfx::Rgb(255, 255, 255), 0xFFFFFF},
      {"8-8-8 a colour", 0xFF0000, 0xFF00, 0xFF, gfx::Rgb(0x12, 0x34, 0x56), 0x123456},
      {"8-8-8 blue first", 0xFF, 0xFF00, 0xFF0000, gfx::Rgb(0x12, 0x34, 0x56), 0x563412},
      {"5-6-5 keeps the top bits", 0xF800, 0x7E0, 0x1F, gfx::Rgb(0xFF, 0x84, 0x0F),
       (31ul << 11) | (33ul << 5) | 1},
      // 30 bits: full brightness is the 10-bit channel's full value, not a quarter of it.
      {"10-10-10 white", 0x3FF00000, 0xFFC00, 0x3FF, gfx::Rgb(255, 255, 255), 0x3FFFFFFF},
      {"10-10-10 grey", 0x3FF00000, 0xFFC00, 0x3FF, gfx::Rgb(192, 128, 1),
       (770ul << 20) | (514ul << 10) | 4},
      {"10-10-10 black", 0x3FF00000, 0xFFC00, 0x3FF, gfx::Rgb(0, 0, 0), 0},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TPixelFormat::FromMasks(c.Red, c.Green, c.Blue).Pixel(c.Colour), c.Want) << c.Name;
}

TEST(PixelFormatTest, OnlyEightBitsAChannelRedHighestIsNative) {
  EXPECT_TRUE(TPixelFormat::FromMasks(0xFF0000, 0xFF00, 0xFF).Native());
  EXPECT_FALSE(TPixelFormat::FromMasks(0xFF, 0xFF00, 0xFF0000).Native());
  EXPECT_FALSE(TPixelFormat::FromMasks(0x3FF00000, 0xFFC00, 0x3FF).Native());
  EXPECT_FALSE(TPixelFormat::FromPalette({{gfx::Rgb(0, 0, 0), 0}}).Native());
}

TEST(PixelFormatTest, APaletteGivesTheNearestColoursPixel) {
  // The answer is the pixel stored beside the colour, not its place in the list, hence the
  // unordered numbers. 0,0,110 is 18 away from the dark blue and 110 from black, so it gives 12.
  const TPixelFormat format = TPixelFormat::FromPalette({{gfx::Rgb(0, 0, 0), 7},
                                                         {gfx::Rgb(192, 192, 192), 3},
                                                         {gfx::Rgb(255, 255, 255), 9},
                                                         {gfx::Rgb(0, 0, 128), 12}});
  EXPECT_EQ(format.Pixel(gfx::Rgb(192, 192, 192)), 3u);
  EXPECT_EQ(format.Pixel(gfx::Rgb(200, 190, 185)), 3u);
  EXPECT_EQ(format.Pixel(gfx::Rgb(250, 250, 250)), 9u);
  EXPECT_EQ(format.Pixel(gfx::Rgb(20, 20, 20)), 7u);
  EXPECT_EQ(format.Pixel(gfx::Rgb(0, 0, 110)), 12u);
}

}  // namespace
}  // namespace vespra::display
