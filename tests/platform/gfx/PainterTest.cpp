#include "platform/gfx/Painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gfx/Font.h"

namespace vespra::test {
namespace {

using namespace gfx;

// One character a pixel for the colours these tests meet, so expected drawings read as pictures.
char Code(TRgb c) {
  switch (c) {
    case colors::Black: return 'k';
    case colors::White: return 'w';
    case colors::Face: return '.';
    case colors::Shadow: return 'd';
    case Rgb(255, 0, 0): return 'R';
    case Rgb(0, 0, 255): return 'B';
    case Rgb(63, 63, 63): return 'x';  // the face inverted by a focus mark
    default: return '?';
  }
}

std::string Rows(const TFramebuffer& fb, const TRect& r) {
  std::string out;
  for (int y = r.Top; y < r.Bottom; ++y) {
    for (int x = r.Left; x < r.Right; ++x) out += Code(fb.Pixel(x, y));
    out += '\n';
  }
  return out;
}
std::string Rows(const TFramebuffer& fb) { return Rows(fb, TRect::Sized(0, 0, fb.Width(), fb.Height())); }

TBitmap Picture(const char* text) {
  std::string error;
  auto b = TBitmap::FromText(text, &error);
  EXPECT_TRUE(b) << error;
  return b ? *b : TBitmap();
}

TEST(Painter, BevelsPutLightAndDarkOnTheirSides) {
  struct Case {
    TBevel Kind;
    int Width;
    const char* Expect;
  } cases[] = {
      {TBevel::Raised, 1, "wwwwd\nw...d\nw...d\nddddd\n"},
      {TBevel::Lowered, 1, "ddddw\nd...w\nd...w\nwwwww\n"},
      {TBevel::Raised, 2, "wwwwd\nwwwdd\nwdddd\nddddd\n"},
  };
  for (const Case& c : cases) {
    TFramebuffer fb(5, 4, colors::Face);
    TPainter(fb).Bevel(TRect::Sized(0, 0, 5, 4), c.Kind, c.Width);
    EXPECT_EQ(Rows(fb), c.Expect) << "width " << c.Width;
  }
}

TEST(Painter, ButtonFramesUpDownAndDefault) {
  // Each with the face inside its bevel, which the frame returns for the content.
  struct Case {
    bool Down, Default;
    const char* Expect;
    TRect Inside;
  } cases[] = {
      {false, false,
       "BkkkkkkB\n"
       "kwwwwwdk\n"
       "kwwwwddk\n"
       "kww..ddk\n"
       "kwdddddk\n"
       "kddddddk\n"
       "BkkkkkkB\n",
       {3, 3, 5, 4}},
      {true, false,
       "BkkkkkkB\n"
       "kddddddk\n"
       "kd.....k\n"
       "kd.....k\n"
       "kd.....k\n"
       "kd.....k\n"
       "BkkkkkkB\n",
       {2, 2, 7, 6}},
      {false, true,
       "BkkkkkkB\n"
       "kkkkkkkk\n"
       "kkwwwdkk\n"
       "kkwdddkk\n"
       "kkddddkk\n"
       "kkkkkkkk\n"
       "BkkkkkkB\n",
       {4, 4, 4, 3}},
  };
  for (const Case& c : cases) {
    TFramebuffer fb(8, 7, Rgb(0, 0, 255));
    const TRect inside = TPainter(fb).ButtonFrame(TRect::Sized(0, 0, 8, 7), c.Down, c.Default);
    EXPECT_EQ(Rows(fb), c.Expect) << "down " << c.Down << " default " << c.Default;
    EXPECT_EQ(inside, c.Inside) << "down " << c.Down << " default " << c.Default;
  }
}

TEST(Painter, SunkenBorderOfEditBoxes) {
  TFramebuffer fb(6, 5, Rgb(0, 0, 255));
  TPainter(fb).SunkenBorder(TRect::Sized(0, 0, 6, 5));
  EXPECT_EQ(Rows(fb),
            "dddddw\n"
            "dkkk.w\n"
            "dkBB.w\n"
            "d....w\n"
            "wwwwww\n");
}

TEST(Painter, FocusRectIsDottedAndInvertsWhatIsBeneath) {
  TFramebuffer fb(6, 5, colors::White);
  TPainter p(fb);
  p.FocusRect(TRect::Sized(0, 0, 6, 5));
  EXPECT_EQ(Rows(fb),
            "kwkwkw\n"
            "wwwwwk\n"
            "kwwwww\n"
            "wwwwwk\n"
            "kwkwkw\n");
  // Inverting twice restores the picture: the mark can be taken away by drawing it again.
  p.FocusRect(TRect::Sized(0, 0, 6, 5));
  EXPECT_EQ(fb, TFramebuffer(6, 5, colors::White));
}

TEST(Painter, TranslationAndClipNestAndPopRestores) {
  TFramebuffer fb(10, 6, colors::Face);
  TPainter p(fb);
  p.Push(2, 1, TRect{1, 1, 8, 5});  // clip in the outer coordinates
  EXPECT_EQ(p.ClipRect(), (TRect{-1, 0, 6, 4}));
  p.Push(1, 1, TRect{0, 0, 100, 100});
  p.FillRect(TRect{-10, -10, 100, 100}, colors::Black);  // cut to the outer clip
  p.Pop();
  p.SetPixel(0, 0, colors::White);  // at 2, 1 of the framebuffer
  p.SetPixel(-2, 0, colors::White);  // outside the clip
  p.Pop();
  p.Pop();  // one Pop too many is harmless
  p.SetPixel(9, 5, colors::White);
  EXPECT_EQ(Rows(fb),
            "..........\n"
            "..wkkkkk..\n"
            "..kkkkkk..\n"
            "..kkkkkk..\n"
            "..kkkkkk..\n"
            ".........w\n");
  p.Push(0, 0, TRect{20, 20, 30, 30});
  EXPECT_TRUE(p.ClipRect().Empty());
  p.FillRect(TRect{0, 0, 10, 6}, colors::White);
  p.Pop();
  EXPECT_EQ(fb.Pixel(0, 0), colors::Face);
}

// Stored layouts may place controls anywhere in half the int's range, and nested controls add
// their places up: such controls are drawn nowhere, and the sums never wrap (the sanitizer build
// holds the "never").
TEST(Painter, ControlsNestedFarOutsideDrawNothing) {
  constexpr int kFar = 1073741823;
  for (const int quarters : {4, 6, 16}) {
    SCOPED_TRACE(quarters);
    TFramebuffer fb(10, 6, colors::Face);
    TPainter p(fb, *TScale::FromQuarters(quarters));
    for (int depth = 0; depth < 3; ++depth) p.Push(kFar, kFar, TRect::Sized(kFar, kFar, kFar, kFar));
    p.FillRect(TRect::Sized(-kFar, -kFar, kFar, kFar), colors::Black);
    p.PaintText(TRect::Sized(0, 0, kFar, kFar), "far", TFontSpec{});
    EXPECT_TRUE(p.ClipRect().Empty());
    for (int depth = 0; depth < 3; ++depth) p.Pop();
    EXPECT_EQ(Rows(fb).find_first_not_of(".\n"), std::string::npos) << Rows(fb);
    p.SetPixel(0, 0, colors::White);  // the outer state still draws
    EXPECT_EQ(fb.Pixel(0, 0), colors::White);
  }
}

TEST(Painter, LinesIncludeBothEndsInAnyDirection) {
  TFramebuffer fb(5, 4, colors::Face);
  TPainter p(fb);
  p.Line({4, 3}, {0, 1}, colors::Black);
  p.HLine(0, 2, 0, colors::White);
  p.VLine(4, 0, 2, colors::White);
  p.FrameRect(TRect{1, 1, 1, 3}, colors::White);  // empty: nothing
  p.Line({2, 0}, {3, 0}, colors::Black);
  p.Line({3, -2000000000}, {3, 0}, colors::Black);  // long straight lines are cut, not walked
  EXPECT_EQ(Rows(fb),
            "wwkkw\n"
            "kk..w\n"
            "..kk.\n"
            "....k\n");
}

TEST(Painter, GlyphsSkipTheirLightGreyBackground) {
  TBitmap glyph = Picture("picture 3 2\n.k.\nwd_\n");
  TFramebuffer fb(4, 3, Rgb(0, 0, 255));
  TPainter(fb).DrawBitmap(glyph, 1, 1, colors::Face);
  EXPECT_EQ(Rows(fb), "BBBB\nBBkB\nBwdB\n");
  // Without a transparent colour only the picture's own transparent pixels are skipped.
  TPainter(fb).DrawBitmap(glyph, 0, 0);
  EXPECT_EQ(Rows(fb), ".k.B\nwdkB\nBwdB\n");
}

// One image of a picture that holds two side by side is drawn in place as its slice would be,
// at every scale and cut by the clip.
TEST(Painter, APartOfAPictureDrawsAsItsSlice) {
  const TBitmap pair = Picture("picture 6 2\nk.wd_R\nRkw._d\n");
  for (const int quarters : {4, 5, 6, 8}) {
    SCOPED_TRACE(quarters);
    const TScale scale = *TScale::FromQuarters(quarters);
    for (const int left : {0, 3}) {
      TFramebuffer sliced(12, 8, Rgb(0, 0, 255)), inPlace(12, 8, Rgb(0, 0, 255));
      for (TFramebuffer* fb : {&sliced, &inPlace}) {
        TPainter p(*fb, scale);
        p.Push(1, 0, TRect{0, 1, 5, 4});
        if (fb == &sliced)
          p.DrawBitmap(pair.Slice(left, 3), 1, 1, colors::Face);
        else
          p.DrawBitmap(pair, TRect::Sized(left, 0, 3, 2), 1, 1, colors::Face);
      }
      EXPECT_EQ(Rows(inPlace), Rows(sliced)) << "from column " << left;
      EXPECT_NE(Rows(inPlace), Rows(TFramebuffer(12, 8, Rgb(0, 0, 255))));
    }
  }
}

TEST(Painter, StretchedPicturesScaleByNearestPixel) {
  TBitmap b = Picture("picture 2 2\nkw\n_R\n");
  TFramebuffer fb(4, 4, Rgb(0, 0, 255));
  TPainter(fb).DrawBitmapStretched(b, TRect{0, 0, 4, 4});
  EXPECT_EQ(Rows(fb), "kkww\nkkww\nBBRR\nBBRR\n");
  TFramebuffer small(1, 1, Rgb(0, 0, 255));
  TPainter(small).DrawBitmapStretched(Picture("picture 3 3\n...\n.k.\n...\n"), TRect{0, 0, 1, 1});
  EXPECT_EQ(Rows(small), "k\n");
  TFramebuffer keyed(2, 2, Rgb(0, 0, 255));
  TPainter(keyed).DrawBitmapStretched(Picture("picture 1 1\n.\n"), TRect{0, 0, 2, 2}, colors::Face);
  EXPECT_EQ(Rows(keyed), "BB\nBB\n");
  // A destination far larger than the framebuffer still maps the visible corner correctly.
  TFramebuffer corner(2, 2, Rgb(0, 0, 255));
  TPainter(corner).DrawBitmapStretched(b, TRect{0, 0, 2000000, 2000000});
  EXPECT_EQ(Rows(corner), "kk\nkk\n");
}

TEST(Painter, DisabledPictureIsEmbossedGrey) {
  // Dark pixels make the shape; white and the transparent grey drop out.
  TBitmap b = Picture("picture 3 3\nk..\nRw.\n...\n");
  TFramebuffer fb(4, 4, colors::Face);
  TPainter(fb).DrawBitmapDisabled(b, 0, 0, colors::Face);
  EXPECT_EQ(Rows(fb),
            "d...\n"
            "dw..\n"
            ".w..\n"
            "....\n");
}

// At a scale every shape is the picture at scale 1 with each pixel made the block between its
// scaled edges: lines, bevels and focus marks are whole device pixels, neighbours meet, and the
// pictures are never blended, at whole and at fractional scales alike.
TEST(Painter, AtAScaleEveryShapeIsItsUnitsBlocks) {
  const TBitmap glyph = Picture("picture 4 3\n.kk.\nkwwd\n_kk.\n");
  struct TCase {
    const char* Name;
    std::function<void(TPainter&)> Draw;
  };
  const TCase cases[] = {
      {"fills and lines", [](TPainter& p) {
         p.FillRect({1, 1, 5, 3}, colors::Black);
         p.FrameRect({0, 0, 9, 7}, colors::Shadow);
         p.Line({1, 5}, {7, 2}, colors::White);
       }},
      {"bevels", [](TPainter& p) { p.Bevel({1, 1, 8, 6}, TBevel::Raised, 2); }},
      {"buttons", [](TPainter& p) { p.ButtonFrame({0, 0, 9, 7}, false, true); }},
      {"a pressed button", [](TPainter& p) { p.ButtonFrame({0, 0, 9, 7}, true, false); }},
      {"sunken borders", [](TPainter& p) { p.SunkenBorder({0, 0, 9, 7}); }},
      {"focus marks", [](TPainter& p) {
         p.Push(1, 0, {1, 0, 9, 7});
         p.FocusRect({0, 1, 7, 6});
         p.Pop();
       }},
      {"pictures", [&](TPainter& p) {
         p.DrawBitmap(glyph, 1, 1, colors::Face);
         p.DrawBitmap(glyph, 4, 4);
       }},
      {"disabled pictures", [&](TPainter& p) { p.DrawBitmapDisabled(glyph, 2, 2, colors::Face); }},
      {"translated and clipped", [](TPainter& p) {
         p.Push(2, 1, {1, 1, 6, 5});
         p.FillRect({-5, -5, 20, 20}, colors::Black);
         p.Pop();
       }},
  };
  for (const TCase& c : cases) {
    TFramebuffer one(9, 7, colors::Face);
    TPainter plain(one);
    c.Draw(plain);
    for (int quarters : {5, 6, 7, 8, 12}) {
      SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(quarters) + " quarters");
      const TScale scale = *TScale::FromQuarters(quarters);
      const TSize size = scale.Device(TSize{9, 7});
      TFramebuffer scaled(size.Width, size.Height, colors::Face);
      TPainter painter(scaled, scale);
      c.Draw(painter);
      EXPECT_EQ(Rows(scaled), Rows(Enlarged(one, scale)));
    }
  }
}

TEST(Painter, TheClipIsTheUnitsItTouchesInLayoutCoordinates) {
  TFramebuffer fb(30, 30);
  TPainter p(fb, *TScale::FromQuarters(6));
  p.Push(2, 3, {1, 1, 7, 5});
  EXPECT_EQ(p.ClipRect(), (TRect{-1, -2, 5, 2}));
}

// Text at a scale is drawn from the face of the scaled height, not enlarged from the small one,
// and keeps the place and the width its layout gives it.
TEST(Painter, TextAtAScaleIsRasterisedAtTheScaledHeightInItsLayoutPlace) {
  TFontSpec font;
  font.Family = "Arial";
  font.PixelHeight = 12;
  font.Bold = true;
  const TRect box{2, 1, 60, 17};
  const TSize measured = MeasureText(font, "&Tod", tfPrefix);
  auto inkOf = [](const TFramebuffer& fb) {
    TRect ink{fb.Width(), fb.Height(), 0, 0};
    for (int y = 0; y < fb.Height(); ++y)
      for (int x = 0; x < fb.Width(); ++x)
        if (fb.Pixel(x, y) != colors::White) ink = {std::min(ink.Left, x), std::min(ink.Top, y),
                                                    std::max(ink.Right, x + 1), std::max(ink.Bottom, y + 1)};
    return ink;
  };
  TFramebuffer one(64, 20, colors::White);
  TPainter(one).PaintText(box, "&Tod", font, tfPrefix);
  const TScale two = *TScale::FromQuarters(8);
  TFramebuffer scaled(128, 40, colors::White);
  TPainter(scaled, two).PaintText(box, "&Tod", font, tfPrefix);
  const TRect small = inkOf(one), large = inkOf(scaled);
  ASSERT_FALSE(small.Empty());
  // The same place and width, scaled, to within a pixel or two of the faces' own differences.
  EXPECT_NEAR(large.Left, two.Device(small.Left), 2);
  EXPECT_NEAR(large.Right, two.Device(box.Left + measured.Width), 3);
  EXPECT_NEAR(large.Top, two.Device(small.Top), 2);
  EXPECT_NEAR(large.Height(), 2 * small.Height(), 3);
  // Not the small text's pixels doubled: the edges are the large face's own.
  EXPECT_NE(scaled, Enlarged(one, two));
  // The underline under the T, the lowest ink of a text without descenders, is a whole device
  // line: two pixels at 2x.
  int thickness = 0;
  for (int y = large.Bottom - 1; scaled.Pixel(two.Device(box.Left) + 2, y) == colors::Black; --y) ++thickness;
  EXPECT_EQ(thickness, 2);
}

}  // namespace
}  // namespace vespra::test
