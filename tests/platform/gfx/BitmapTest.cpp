/*
 * Parses small pictures written as text and checks the pixels, the refusals and the slices that
 * come back. A failed parse gives a result that tests false and puts the reason in the error
 * string, so tests that read pixels assert the result first.
 */
#include "platform/gfx/Bitmap.h"

#include <gtest/gtest.h>

namespace vespra::test {
namespace {

using namespace gfx;

TEST(Bitmap, TextFormGivesPaletteColoursAndTransparency) {
  std::string error;
  auto b = TBitmap::FromText(
      "# a comment before the header\r\n"
      "picture 4 2\r\n"
      "kr.w\r\n"
      "# comments may sit between rows\n"
      "_bMd\n"
      "\n",
      &error);
  ASSERT_TRUE(b) << error;
  ASSERT_EQ(b->Width(), 4);
  ASSERT_EQ(b->Height(), 2);
  // Row 0 is "kr.w": k is black, r dark red, the dot light grey, w white. The CR before its line
  // feed adds no pixel to the width of 4.
  EXPECT_EQ(b->Pixel(0, 0), Rgb(0, 0, 0));
  EXPECT_EQ(b->Pixel(1, 0), Rgb(128, 0, 0));
  EXPECT_EQ(b->Pixel(2, 0), Rgb(192, 192, 192));
  EXPECT_EQ(b->Pixel(3, 0), Rgb(255, 255, 255));
  EXPECT_FALSE(b->Opaque(0, 1));
  EXPECT_TRUE(b->Opaque(1, 1));
  EXPECT_EQ(b->Pixel(1, 1), Rgb(0, 0, 128));
  EXPECT_EQ(b->Pixel(2, 1), Rgb(255, 0, 255));
  EXPECT_EQ(b->Pixel(3, 1), Rgb(128, 128, 128));
}

TEST(Bitmap, BadTextsNameTheLineAndTheReason) {
  struct Case {
    const char* Text;
    const char* Expect;
  } cases[] = {
      {"", "line 0: no \"picture"},
      {"# only a comment\n", "no \"picture"},
      {"pitcure 2 2\nkk\nkk\n", "line 1: expected \"picture"},
      {"picture 2\nkk\n", "line 1: expected \"picture"},
      {"picture two 2\nkk\n", "line 1: expected"},
      {"picture 0 2\n", "size must be"},
      {"picture -3 2\n", "size must be"},
      {"picture 99999 99999\n", "size must be"},
      {"picture 2 2\nkk\nk\n", "line 3: row has 1 pixels, expected 2"},
      {"picture 2 2\nkk\nkkk\n", "line 3: row has 3 pixels"},
      {"picture 2 2\nkk\n", "ends after 1 of 2 rows"},
      {"picture 2 1\nkx\n", "line 2: unknown colour 'x' at column 2"},
      {"picture 2 1\nk\x01\n", "unknown colour '\\x01'"},
      {"picture 2 1\nkk\nkk\n", "line 3: more than 1 rows"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(TBitmap::FromText(c.Text, &error)) << c.Text;
    EXPECT_NE(error.find(c.Expect), std::string::npos) << "text: " << c.Text << "\nerror: " << error;
  }
  EXPECT_FALSE(TBitmap::FromText("picture 1 1\n"));  // no error pointer is fine
}

TEST(Bitmap, SliceSplitsATwoImagePictureAndStaysInside) {
  auto b = TBitmap::FromText("picture 4 1\nkkww\n");
  ASSERT_TRUE(b);
  TBitmap left = b->Slice(0, 2), right = b->Slice(2, 2);
  EXPECT_EQ(left.Width(), 2);
  EXPECT_EQ(left.Pixel(1, 0), Rgb(0, 0, 0));
  EXPECT_EQ(right.Pixel(0, 0), Rgb(255, 255, 255));
  // Of the ten columns asked for only column 3 exists, so the width is cut to 1.
  EXPECT_EQ(b->Slice(3, 10).Width(), 1);
  EXPECT_TRUE(b->Slice(9, 2).Empty());
  // Columns -5 and -4 are both outside; moving the start to 0 and keeping the width would wrongly
  // give two columns.
  EXPECT_TRUE(b->Slice(-5, 2).Empty());
  // Reads outside are black and transparent rather than out of bounds.
  EXPECT_FALSE(b->Opaque(4, 0));
  EXPECT_FALSE(b->Opaque(0, -1));
  EXPECT_EQ(b->Pixel(-1, 0), 0u);
}

}  // namespace
}  // namespace vespra::test
