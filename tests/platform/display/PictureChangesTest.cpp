// What a new picture changes, as the rectangles the X11 backend sends.
#include <gtest/gtest.h>

#include "platform/display/x11/PictureChanges.h"

namespace vespra::display {
namespace {

using R = std::vector<gfx::TRect>;

gfx::TFramebuffer With(gfx::TFramebuffer fb, std::initializer_list<gfx::TPoint> changed) {
  for (const gfx::TPoint p : changed) fb.SetPixel(p.X, p.Y, fb.Pixel(p.X, p.Y) ^ 0xFFFFFF);
  return fb;
}

// Blocks are 16 pixels wide: a change is sent as the blocks of its row that it touches.
TEST(PictureChangesTest, OnlyTheChangedRowsAndBlocksAreSent) {
  const gfx::TFramebuffer before(40, 30, gfx::Rgb(192, 192, 192));
  struct TCase {
    const char* Name;
    gfx::TFramebuffer After;
    R Want;
  };
  const TCase cases[] = {
      {"nothing", before, R{}},
      {"one pixel", With(before, {{5, 7}}), R{{0, 7, 16, 8}}},
      {"corners of one row", With(before, {{0, 3}, {39, 3}}), R{{0, 3, 40, 4}}},
      {"rows close together are one area", With(before, {{10, 2}, {20, 5}}), R{{0, 2, 32, 6}}},
      {"rows far apart are two", With(before, {{10, 2}, {35, 20}}), R{{0, 2, 16, 3}, {32, 20, 40, 21}}},
      {"the last row", With(before, {{39, 29}}), R{{32, 29, 40, 30}}},
  };
  for (const TCase& c : cases) {
    TPictureRecord record;
    record.Update(before);
    EXPECT_EQ(record.Update(c.After), c.Want) << c.Name;
  }
}

// The record follows the pictures sent: what was sent once is not sent again, and going back
// to an earlier picture is a change.
TEST(PictureChangesTest, TheRecordIsOfTheLastPictureSent) {
  const gfx::TFramebuffer first(40, 30, gfx::Rgb(192, 192, 192));
  const gfx::TFramebuffer second = With(first, {{5, 7}});
  TPictureRecord record;
  EXPECT_EQ(record.Update(first), (R{{0, 0, 40, 30}}));
  EXPECT_EQ(record.Update(first), R{});
  EXPECT_EQ(record.Update(second), (R{{0, 7, 16, 8}}));
  EXPECT_EQ(record.Update(second), R{});
  EXPECT_EQ(record.Update(first), (R{{0, 7, 16, 8}}));
}

// No single changed pixel goes unseen, whatever its place in its block and whatever it changes
// to, on a picture with text-like detail.
TEST(PictureChangesTest, EverySinglePixelChangeIsSeen) {
  gfx::TFramebuffer picture(37, 5);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) picture.SetPixel(x, y, gfx::TRgb((x * 7 + y * 13) % 3 * 0x404040));
  for (const gfx::TRgb flip : {0x000001u, 0x800000u, 0xFFFFFFu})
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        TPictureRecord record;
        record.Update(picture);
        gfx::TFramebuffer changed = picture;
        changed.SetPixel(x, y, changed.Pixel(x, y) ^ flip);
        const int left = x / 16 * 16;
        EXPECT_EQ(record.Update(changed), (R{{left, y, std::min(37, left + 16), y + 1}})) << x << "," << y;
      }
}

TEST(PictureChangesTest, APictureOfAnotherSizeIsSentWhole) {
  TPictureRecord record;
  EXPECT_EQ(record.Update(gfx::TFramebuffer(8, 6)), (R{{0, 0, 8, 6}}));
  EXPECT_EQ(record.Update(gfx::TFramebuffer(6, 8)), (R{{0, 0, 6, 8}}));
  EXPECT_EQ(record.Update(gfx::TFramebuffer()), R{});
}

}  // namespace
}  // namespace vespra::display
