// What a new picture changes, as the rectangles the X11 backend sends.
#include <gtest/gtest.h>

#include "platform/display/x11/PictureChanges.h"

namespace vespra::display {
namespace {

gfx::TFramebuffer With(gfx::TFramebuffer fb, std::initializer_list<gfx::TPoint> changed) {
  for (const gfx::TPoint p : changed) fb.SetPixel(p.X, p.Y, fb.Pixel(p.X, p.Y) ^ 0xFFFFFF);
  return fb;
}

TEST(PictureChangesTest, OnlyTheChangedRowsAndColumnsAreSent) {
  const gfx::TFramebuffer before(40, 30, gfx::Rgb(192, 192, 192));
  using R = std::vector<gfx::TRect>;
  struct TCase {
    const char* Name;
    gfx::TFramebuffer After;
    R Want;
  };
  const TCase cases[] = {
      {"nothing", before, R{}},
      {"one pixel", With(before, {{5, 7}}), R{{5, 7, 6, 8}}},
      {"corners of one row", With(before, {{0, 3}, {39, 3}}), R{{0, 3, 40, 4}}},
      {"rows close together are one area", With(before, {{10, 2}, {12, 5}}), R{{10, 2, 13, 6}}},
      {"rows far apart are two", With(before, {{10, 2}, {3, 20}}),
       R{{10, 2, 11, 3}, {3, 20, 4, 21}}},
      {"the last row", With(before, {{39, 29}}), R{{39, 29, 40, 30}}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ChangedAreas(before, c.After), c.Want) << c.Name;
}

TEST(PictureChangesTest, APictureOfAnotherSizeIsSentWhole) {
  EXPECT_EQ(ChangedAreas(gfx::TFramebuffer(), gfx::TFramebuffer(8, 6)),
            (std::vector<gfx::TRect>{{0, 0, 8, 6}}));
  EXPECT_EQ(ChangedAreas(gfx::TFramebuffer(8, 6), gfx::TFramebuffer(6, 8)),
            (std::vector<gfx::TRect>{{0, 0, 6, 8}}));
}

}  // namespace
}  // namespace vespra::display
