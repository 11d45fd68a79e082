// The pictures both editions carry: each parses, has its stated size, and the step pictures are
// exactly the triangles the layout describes.
#include <gtest/gtest.h>

#include <string>

#include "editions/Edition.h"
#include "platform/gfx/Bitmap.h"

namespace vespra::test {
namespace {

using namespace editions;

constexpr gfx::TRgb kSilver = gfx::Rgb(192, 192, 192);
constexpr gfx::TRgb kBlack = gfx::Rgb(0, 0, 0);

gfx::TBitmap Picture(std::string_view name) {
  const std::string_view text = FindResourceBytes(CommonResources(), name);
  EXPECT_FALSE(text.empty()) << name << " is missing";
  std::string error;
  std::optional<gfx::TBitmap> b = gfx::TBitmap::FromText(text, &error);
  EXPECT_TRUE(b) << name << ": " << error;
  return b.value_or(gfx::TBitmap{});
}

struct TStepCase {
  std::string_view Name;
  bool PointsRight;
  std::vector<int> FlatColumns;
};

// Rows 6 to 13 of a step picture are 2, 3, 4, 5, 5, 4, 3 and 2 pixels wide, counted from the flat
// side towards the tip; every other pixel is the light grey background.
TEST(CommonResources, StepPicturesAreTheStatedTriangles) {
  const TStepCase cases[] = {
      {"MONTHNEXT", true, {8}},
      {"YEARNEXT", true, {5, 12}},
      {"MONTHPREV", false, {11}},
      {"YEARPREV", false, {8, 14}},
  };
  const int widths[8] = {2, 3, 4, 5, 5, 4, 3, 2};
  for (const TStepCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name));
    gfx::TBitmap b = Picture(c.Name);
    ASSERT_EQ(b.Width(), 20);
    ASSERT_EQ(b.Height(), 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        bool black = false;
        if (y >= 6 && y <= 13)
          for (int flat : c.FlatColumns) {
            const int w = widths[y - 6];
            black |= c.PointsRight ? (x >= flat && x < flat + w) : (x <= flat && x > flat - w);
          }
        EXPECT_EQ(b.Pixel(x, y), black ? kBlack : kSilver) << "pixel " << x << "," << y;
        EXPECT_TRUE(b.Opaque(x, y));
      }
  }
}

// The tips the layout names: 12 for next month, 9 and 16 for next year, 7 for previous month,
// 4 and 10 for previous year, each two pixels high (rows 9 and 10).
TEST(CommonResources, StepPictureTipsStandWhereStated) {
  const std::pair<std::string_view, std::vector<int>> tips[] = {
      {"MONTHNEXT", {12}}, {"YEARNEXT", {9, 16}}, {"MONTHPREV", {7}}, {"YEARPREV", {4, 10}}};
  for (const auto& [name, columns] : tips) {
    gfx::TBitmap b = Picture(name);
    for (int x : columns) {
      EXPECT_EQ(b.Pixel(x, 9), kBlack) << name << " tip " << x;
      EXPECT_EQ(b.Pixel(x, 10), kBlack) << name << " tip " << x;
      EXPECT_EQ(b.Pixel(x, 8), kSilver) << name << " tip " << x;
      EXPECT_EQ(b.Pixel(x, 11), kSilver) << name << " tip " << x;
    }
  }
}

// A button-kind picture holds its enabled and its greyed image side by side; the greyed one has
// none of the enabled one's colours but grey and white.
TEST(CommonResources, ButtonKindPicturesHoldTwoImages) {
  for (std::string_view name : {"BBCLOSE", "BBOK"}) {
    SCOPED_TRACE(std::string(name));
    gfx::TBitmap b = Picture(name);
    ASSERT_EQ(b.Width(), 36);
    ASSERT_EQ(b.Height(), 18);
    gfx::TBitmap enabled = b.Slice(0, 18), disabled = b.Slice(18, 18);
    EXPECT_NE(enabled, disabled);
    int drawn = 0;
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 18; ++x) {
        const gfx::TRgb c = disabled.Pixel(x, y);
        EXPECT_TRUE(c == kSilver || c == gfx::Rgb(128, 128, 128) || c == gfx::Rgb(255, 255, 255))
            << "greyed pixel " << x << "," << y;
        drawn += enabled.Pixel(x, y) != kSilver;
      }
    EXPECT_GT(drawn, 20);
  }
  // The OK tick is green.
  gfx::TBitmap ok = Picture("BBOK");
  int green = 0;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 18; ++x) green += ok.Pixel(x, y) == gfx::Rgb(0, 128, 0);
  EXPECT_GT(green, 20);
}

TEST(CommonResources, MainIconIsTheMiniatureDialog) {
  gfx::TBitmap icon = Picture("MAINICON");
  ASSERT_EQ(icon.Width(), 32);
  ASSERT_EQ(icon.Height(), 32);
  // Transparent outside the drawn window.
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {15, 0}, {0, 15}})
    EXPECT_FALSE(icon.Opaque(x, y)) << x << "," << y;
  // Black outline, white highlight inside its top-left corner, blue title bar, white grid cells
  // ruled in grey, and the white date box in the step strip.
  EXPECT_EQ(icon.Pixel(1, 2), kBlack);
  EXPECT_EQ(icon.Pixel(30, 29), kBlack);
  EXPECT_EQ(icon.Pixel(2, 3), gfx::Rgb(255, 255, 255));
  EXPECT_EQ(icon.Pixel(15, 5), gfx::Rgb(0, 0, 128));
  EXPECT_EQ(icon.Pixel(5, 10), gfx::Rgb(255, 255, 255));
  EXPECT_EQ(icon.Pixel(4, 10), gfx::Rgb(128, 128, 128));
  EXPECT_EQ(icon.Pixel(15, 25), gfx::Rgb(255, 255, 255));
}

}  // namespace
}  // namespace vespra::test
