// Layout units and device pixels: every layout unit owns the device pixels between its scaled
// edges and gets them back, at every scale; and what a user may write as a scale.
#include "platform/gfx/Scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vespra::test {
namespace {

using gfx::TScale;

TScale Quarters(int q) { return *TScale::FromQuarters(q); }

TEST(Scale, EveryUnitOwnsTheDevicePixelsBetweenItsEdgesAtEveryScale) {
  for (int q = TScale::kMinQuarters; q <= TScale::kMaxQuarters; ++q) {
    SCOPED_TRACE(q);
    const TScale s = Quarters(q);
    for (int x = -300; x <= 300; ++x) {
      // Edges round half up, as the font heights do, and each unit is at least one pixel wide.
      EXPECT_EQ(s.Device(x), int(std::floor(x * q / 4.0 + 0.5)));
      EXPECT_GE(s.Device(x + 1) - s.Device(x), 1);
      EXPECT_EQ(s.Layout(s.Device(x)), x);
    }
    for (int d = -300; d <= 300; ++d) {
      const int x = s.Layout(d);
      EXPECT_LE(s.Device(x), d);
      EXPECT_LT(d, s.Device(x + 1));
    }
  }
}

TEST(Scale, RectanglesScaleByTheirEdgesSoNeighboursMeetAndOverlapsStayOneLine) {
  const TScale s = Quarters(6);  // 1.5
  // The picker's first two step buttons: 0..25 and 24..49, overlapping by one unit.
  const gfx::TRect first = s.Device(gfx::TRect::Sized(0, 0, 25, 25));
  const gfx::TRect second = s.Device(gfx::TRect::Sized(24, 0, 25, 25));
  EXPECT_EQ(first.Right - second.Left, s.Device(25) - s.Device(24));
  // Sizes are not scaled on their own: two units of one width side by side are 38 and 37
  // pixels wide, and meet all the same.
  const gfx::TRect left = s.Device(gfx::TRect::Sized(0, 0, 25, 25)), right = s.Device(gfx::TRect::Sized(25, 0, 25, 25));
  EXPECT_EQ(left.Width(), 38);
  EXPECT_EQ(right.Width(), 37);
  EXPECT_EQ(left.Right, right.Left);
  EXPECT_EQ(s.Device(gfx::TSize{191, 160}), (gfx::TSize{287, 240}));
  EXPECT_EQ(Quarters(8).Device(gfx::TSize{191, 160}), (gfx::TSize{382, 320}));
  // A screen holds the whole units that fit in it.
  EXPECT_EQ(s.Layout(gfx::TSize{1024, 768}), (gfx::TSize{682, 512}));
  // Far values saturate rather than overflow.
  EXPECT_EQ(Quarters(16).Device(2000000000), 2147483647);
  EXPECT_EQ(Quarters(16).Device(-2000000000), -2147483647 - 1);
}

TEST(Scale, WhatAUserMayWrite) {
  struct TCase {
    std::string Text;
    int Quarters;  // 0: refused
  };
  const TCase cases[] = {
      {"1", 4},     {"2", 8},      {"4", 16},    {"1.5", 6},     {"1.25", 5}, {"3.75", 15},
      {"4.0", 16},  {"1.3", 5},    {"1.125", 5}, {"1.124", 4},   {"02", 8},   {"1.0000000001", 4},
      {"", 0},      {"0", 0},      {"0.99", 0},  {"4.01", 0},    {"5", 0},    {"1,5", 0},
      {" 2", 0},    {"2 ", 0},     {"+2", 0},    {"-1", 0},      {".5", 0},   {"1.", 0},
      {"2x", 0},    {"nan", 0},    {"inf", 0},   {"1e0", 0},     {"99999999999999999999", 0},
  };
  for (const TCase& c : cases) {
    const auto s = TScale::Parse(c.Text);
    if (c.Quarters == 0) {
      EXPECT_FALSE(s) << "'" << c.Text << "'";
    } else {
      ASSERT_TRUE(s) << "'" << c.Text << "'";
      EXPECT_EQ(s->Quarters(), c.Quarters) << "'" << c.Text << "'";
    }
  }
}

TEST(Scale, AFactorFromTheDesktopIsRoundedAndHeldToOneToFour) {
  EXPECT_EQ(TScale::Nearest(192 / 96.0).Quarters(), 8);
  EXPECT_EQ(TScale::Nearest(144 / 96.0).Quarters(), 6);
  EXPECT_EQ(TScale::Nearest(110 / 96.0).Quarters(), 5);
  EXPECT_EQ(TScale::Nearest(72 / 96.0).Quarters(), 4);
  EXPECT_EQ(TScale::Nearest(9.0).Quarters(), 16);
  EXPECT_EQ(TScale::Nearest(std::nan("")).Quarters(), 4);
  EXPECT_FALSE(TScale::FromQuarters(3));
  EXPECT_FALSE(TScale::FromQuarters(17));
  EXPECT_TRUE(TScale().IsOne());
}

}  // namespace
}  // namespace vespra::test
