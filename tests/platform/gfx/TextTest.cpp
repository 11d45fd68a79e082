#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"

namespace vespra::test {
namespace {

using namespace gfx;

const TFontSpec kLabel{"MS Sans Serif", 11, false, false, colors::Black};
const TFontSpec kButton{"Arial", 12, true, false, colors::Black};
const TFontSpec kForm{"System", 13, false, false, colors::Black};
constexpr TRgb kBack = Rgb(0, 0, 255);

// The smallest rectangle holding every pixel that is not `back`; empty when there is none.
TRect InkBox(const TFramebuffer& fb, TRgb back = kBack) {
  TRect box{fb.Width(), fb.Height(), 0, 0};
  for (int y = 0; y < fb.Height(); ++y)
    for (int x = 0; x < fb.Width(); ++x)
      if (fb.Pixel(x, y) != back)
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
  return box;
}

TFramebuffer Drawn(const TRect& r, std::string_view text, const TFontSpec& font, unsigned flags,
                   TSize size = {200, 60}) {
  TFramebuffer fb(size.Width, size.Height, kBack);
  TPainter(fb).PaintText(r, text, font, flags);
  return fb;
}

TEST(Text, LayoutFamiliesResolveToLiberationSansWithSystemBold) {
  struct Case {
    TFontSpec Font;
    const char* File;
  } cases[] = {
      {{"System", 13}, "LiberationSans-Bold."},
      {{"MS Sans Serif", 11}, "LiberationSans-Regular."},
      {{"MS Sans Serif", 11, true}, "LiberationSans-Bold."},
      {{"Arial", 12, true}, "LiberationSans-Bold."},
      {{"arial", 12, false, true}, "LiberationSans-Italic."},
      {{"Arial", 12, true, true}, "LiberationSans-BoldItalic."},
  };
  for (const Case& c : cases) EXPECT_NE(ResolvedFaceFile(c.Font).find(c.File), std::string::npos) << c.Font.Family;
  // A family that is not installed still gets a face, the installed sans.
  EXPECT_FALSE(ResolvedFaceFile({"No Such Family Anywhere", 12}).empty());
}

TEST(Text, HeightsAreCharacterHeights) {
  int previous = 0;
  for (int height : {11, 12, 13, 16, 24}) {
    TFontSpec font{"MS Sans Serif", height};
    TFontMetrics m = MetricsOf(font);
    EXPECT_EQ(m.LineHeight, m.Ascent + m.Descent);
    EXPECT_GE(m.LineHeight, height) << height;
    EXPECT_LE(m.LineHeight, height * 6 / 5 + 1) << height;
    EXPECT_GT(m.LineHeight, previous);
    previous = m.LineHeight;
    // A capital stands on the baseline and reaches about three quarters of the height.
    TRect ink = InkBox(Drawn({0, 0, 100, 40}, "H", font, tfLeft));
    EXPECT_EQ(ink.Bottom, m.Ascent) << height;
    EXPECT_NEAR(ink.Height(), height * 0.72, 1.5) << height;
  }
  // Odd heights must not exhaust anything or crash; they measure as some line.
  for (int height : {0, -13, 100000, INT_MIN, INT_MAX}) EXPECT_GT(MetricsOf({"Arial", height}).LineHeight, 0) << height;
}

TEST(Text, GlyphsAreCrispAndBlendedOntoWhatIsBeneath) {
  TFontSpec red = kLabel;
  red.Color = Rgb(255, 0, 0);
  TFramebuffer fb = Drawn({0, 0, 200, 20}, "Il", red, tfLeft);
  int solid = 0;
  for (int y = 0; y < fb.Height(); ++y)
    for (int x = 0; x < fb.Width(); ++x) {
      TRgb c = fb.Pixel(x, y);
      // Every pixel mixes only the text colour with the blue beneath.
      EXPECT_EQ(GreenOf(c), 0);
      EXPECT_EQ(RedOf(c) + BlueOf(c), 255) << x << "," << y;
      solid += c == red.Color;
    }
  // Hinted stems: the two vertical strokes are whole columns of the text colour.
  EXPECT_GE(solid, 2 * 8);
  // Curves are smoothed: some of their pixels mix the two colours.
  TFramebuffer round = Drawn({0, 0, 200, 20}, "Oo", red, tfLeft);
  int mixed = 0;
  for (int y = 0; y < round.Height(); ++y)
    for (int x = 0; x < round.Width(); ++x) mixed += round.Pixel(x, y) != kBack && round.Pixel(x, y) != red.Color;
  EXPECT_GT(mixed, 0);
}

// The painter keeps the mixes it made; a text drawn after others, over other pixels or in another
// colour, comes out as it does from a painter of its own.
TEST(Text, AMixIsTheSameWhateverWasDrawnBefore) {
  const TRect first{0, 0, 60, 20}, second{60, 0, 120, 20};
  TFontSpec red = kButton, green = kButton;
  red.Color = Rgb(255, 0, 0);
  green.Color = Rgb(0, 128, 0);
  for (const TFontSpec* font : {&red, &green}) {
    TFramebuffer both(120, 20, kBack), alone(120, 20, kBack);
    TPainter after(both);
    after.PaintText(first, "Sorry", red, tfLeft);
    for (TFramebuffer* fb : {&both, &alone})
      TPainter(*fb).FillRect(second, Rgb(255, 255, 0));
    after.PaintText(second, "Sorry", *font, tfLeft);
    TPainter(alone).PaintText(second, "Sorry", *font, tfLeft);
    for (int y = 0; y < 20; ++y)
      for (int x = second.Left; x < second.Right; ++x) ASSERT_EQ(both.Pixel(x, y), alone.Pixel(x, y)) << x << "," << y;
  }
}

TEST(Text, DrawnTextStaysInsideWhatMeasureReports) {
  const char* texts[] = {"Today", "About...", "Windows Version :", "Free Disk Space on", "g|Q_j", "12/22/2026"};
  for (const TFontSpec& font : {kLabel, kButton, kForm})
    for (const char* text : texts) {
      TSize size = MeasureText(font, text);
      EXPECT_EQ(size.Height, MetricsOf(font).LineHeight);
      TRect ink = InkBox(Drawn({10, 5, 190, 55}, text, font, tfLeft));
      EXPECT_GE(ink.Left, 10) << text;
      EXPECT_LE(ink.Right, 10 + size.Width + 1) << text;  // an italic-like overhang of one pixel at most
      EXPECT_GE(ink.Width(), size.Width - 4) << text;      // side bearings only
      EXPECT_GE(ink.Top, 5) << text;
      EXPECT_LE(ink.Bottom, 5 + size.Height) << text;
    }
  EXPECT_EQ(MeasureText(kLabel, ""), (TSize{0, MetricsOf(kLabel).LineHeight}));
  EXPECT_GT(MeasureText(kLabel, "Today").Width, MeasureText(kLabel, "Tod").Width);
}

TEST(Text, AlignmentPlacesTheLineInTheRectangle) {
  const TRect r = TRect::Sized(20, 10, 150, 40);
  const char* text = "Today";
  TSize size = MeasureText(kButton, text);
  TRect left = InkBox(Drawn(r, text, kButton, tfLeft));
  struct Case {
    unsigned Flags;
    int PenX, PenY;
  } cases[] = {
      {tfLeft, r.Left, r.Top},
      {tfCenter, r.Left + (r.Width() - size.Width) / 2, r.Top},
      {tfRight, r.Right - size.Width, r.Top},
      {tfVCenter, r.Left, r.Top + (r.Height() - size.Height) / 2},
      {tfCenter | tfVCenter, r.Left + (r.Width() - size.Width) / 2, r.Top + (r.Height() - size.Height) / 2},
  };
  for (const Case& c : cases) {
    // The same ink, moved to where the pen starts.
    TRect ink = InkBox(Drawn(r, text, kButton, c.Flags));
    EXPECT_EQ(ink, left.Offset(c.PenX - r.Left, c.PenY - r.Top)) << "flags " << c.Flags;
  }
  // Centred text wider than its rectangle spills evenly and is cut on both sides.
  TRect narrow = TRect::Sized(60, 10, 20, 20);
  TRect ink = InkBox(Drawn(narrow, "A long caption", kButton, tfCenter));
  EXPECT_EQ(ink.Left, narrow.Left);
  EXPECT_EQ(ink.Right, narrow.Right);
}

TEST(Text, AmpersandUnderlinesTheNextLetterOnly) {
  const TRect r = TRect::Sized(5, 5, 150, 30);
  TFramebuffer plain = Drawn(r, "Close", kButton, tfLeft);
  TFramebuffer marked = Drawn(r, "&Close", kButton, tfPrefix);
  // The only difference is one full row under the C, below the baseline.
  TFramebuffer diff(plain.Width(), plain.Height(), 0);
  for (int y = 0; y < plain.Height(); ++y)
    for (int x = 0; x < plain.Width(); ++x)
      if (plain.Pixel(x, y) != marked.Pixel(x, y)) diff.SetPixel(x, y, 1);
  TRect line = InkBox(diff, 0);
  int baseline = r.Top + MetricsOf(kButton).Ascent;
  EXPECT_EQ(line.Left, r.Left);
  EXPECT_EQ(line.Width(), MeasureText(kButton, "C").Width);
  EXPECT_EQ(line.Height(), 1);
  EXPECT_GT(line.Top, baseline - 1);
  EXPECT_LT(line.Top, r.Top + MetricsOf(kButton).LineHeight);
  for (int x = line.Left; x < line.Right; ++x) EXPECT_EQ(marked.Pixel(x, line.Top), colors::Black);

  // In the middle of a word the mark moves with the letter.
  TFramebuffer middle = Drawn(r, "Fe&rmer", kButton, tfPrefix);
  EXPECT_EQ(middle.Pixel(r.Left + MeasureText(kButton, "Fe").Width + 1, line.Top), colors::Black);
  EXPECT_EQ(middle.Pixel(r.Left + 1, line.Top), kBack);
}

TEST(Text, PrefixRulesForDoubleAndTrailingAmpersands) {
  struct Case {
    const char* WithPrefix;
    const char* Plain;
  } cases[] = {
      {"Tom && Jerry", "Tom & Jerry"},
      {"&&", "&"},
      {"end&", "end"},
      {"&", ""},
  };
  const TRect r = TRect::Sized(5, 5, 190, 30);
  for (const Case& c : cases) {
    EXPECT_EQ(Drawn(r, c.WithPrefix, kLabel, tfPrefix), Drawn(r, c.Plain, kLabel, tfLeft)) << c.WithPrefix;
    EXPECT_EQ(MeasureText(kLabel, c.WithPrefix, tfPrefix), MeasureText(kLabel, c.Plain)) << c.WithPrefix;
  }
  // Without the flag the ampersand is an ordinary character.
  EXPECT_GT(MeasureText(kLabel, "&Close").Width, MeasureText(kLabel, "Close").Width);
}

TEST(Text, WordWrapBreaksAtBlanksToTheWidth) {
  int twoWords = MeasureText(kLabel, "aaa bbb").Width;
  int line = MetricsOf(kLabel).LineHeight;
  struct Case {
    const char* Text;
    int MaxWidth;
    TSize Expect;
  } cases[] = {
      {"aaa bbb ccc", twoWords, {twoWords, 2 * line}},
      {"aaa bbb ccc", twoWords - 1, {MeasureText(kLabel, "aaa").Width, 3 * line}},
      {"aaa   bbb", MeasureText(kLabel, "aaa").Width, {MeasureText(kLabel, "aaa").Width, 2 * line}},
      {"aaaaaaaaaaaa b", 10, {MeasureText(kLabel, "aaaaaaaaaaaa").Width, 2 * line}},  // a long word keeps its line
      {"aaa\nbbb", 1000, {MeasureText(kLabel, "aaa").Width, 2 * line}},
      {"aaa\r\nbbb ccc", 1000, {MeasureText(kLabel, "bbb ccc").Width, 2 * line}},
      {"aaa bbb ccc", 0, {MeasureText(kLabel, "aaa bbb ccc").Width, line}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MeasureText(kLabel, c.Text, tfWordWrap, c.MaxWidth), c.Expect) << c.Text << " at " << c.MaxWidth;
  // Without the flag only line breaks break lines.
  EXPECT_EQ(MeasureText(kLabel, "aaa bbb ccc", tfLeft, 10).Height, line);

  // The second drawn line starts again at the left edge, one line height down, its blank dropped.
  TFramebuffer fb = Drawn(TRect::Sized(10, 0, twoWords, 60), "bbb bbb bbb", kLabel, tfWordWrap);
  TFramebuffer second = Drawn(TRect::Sized(10, line, twoWords, 60), "bbb", kLabel, tfLeft);
  for (int y = line; y < 2 * line; ++y)
    for (int x = 0; x < fb.Width(); ++x) ASSERT_EQ(fb.Pixel(x, y), second.Pixel(x, y)) << x << "," << y;
}

TEST(Text, CutAtTheRectangleAndTranslatedWithThePainter) {
  // A wrapping comment in a one-line label shows its first line only, and nothing leaves the label.
  const TRect label = TRect::Sized(8, 12, 60, 13);
  TFramebuffer fb = Drawn(label, "A comment that is much wider than its label", kLabel, tfWordWrap);
  TRect ink = InkBox(fb);
  EXPECT_FALSE(ink.Empty());
  EXPECT_EQ(ink.Intersect(label), ink);
  TFramebuffer firstLine = Drawn(label, "A comment", kLabel, tfLeft);
  EXPECT_EQ(fb, firstLine);

  // A label inside a translated, clipped panel.
  TFramebuffer panel(200, 60, kBack);
  TPainter p(panel);
  p.Push(50, 20, TRect::Sized(50, 20, 40, 30));
  p.PaintText({0, 0, 200, 30}, "Today is wide", kButton, tfLeft);
  p.Pop();
  TRect inPanel = InkBox(panel);
  EXPECT_EQ(inPanel.Intersect(TRect::Sized(50, 20, 40, 30)), inPanel);
  EXPECT_EQ(inPanel.Right, 90);
  EXPECT_EQ(inPanel.Left, InkBox(Drawn({0, 0, 200, 30}, "Today is wide", kButton, tfLeft)).Left + 50);
  // An empty rectangle draws nothing.
  EXPECT_EQ(Drawn({10, 10, 10, 30}, "x", kLabel, tfLeft), TFramebuffer(200, 60, kBack));
}

TEST(Text, CodePage1252BytesDrawTheirOwnLetters) {
  const TRect r = TRect::Sized(0, 0, 100, 30);
  // "é" and "€" are single bytes of the code page, not UTF-8 sequences.
  EXPECT_NE(Drawn(r, "\xE9", kLabel, tfLeft), Drawn(r, "e", kLabel, tfLeft));
  EXPECT_EQ(MeasureText(kLabel, "S\xE9lection").Width, MeasureText(kLabel, "Selection").Width);
  EXPECT_FALSE(InkBox(Drawn(r, "\x80", kLabel, tfLeft)).Empty());
  EXPECT_LT(MeasureText(kLabel, "\xE9").Width, MeasureText(kLabel, "\xC3\xA9").Width);
  // Control characters other than line breaks take no room and draw nothing.
  EXPECT_EQ(Drawn(r, "a\x01" "b", kLabel, tfLeft), Drawn(r, "ab", kLabel, tfLeft));
}

}  // namespace
}  // namespace vespra::test
