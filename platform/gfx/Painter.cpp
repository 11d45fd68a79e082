#include "platform/gfx/Painter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gfx/FaceKey.h"
#include "platform/gfx/FontCache.h"
#include "platform/gfx/TextLayout.h"

namespace vespra::gfx {
namespace {

// c over `under` at a coverage of 1 to 254, each channel rounded:
// (over * alpha + under * (255 - alpha) + 127) / 255. Red and blue are mixed side by side in one
// word and green on its own, and the division is (t + 1 + (t >> 8)) >> 8, which is exact for every
// t the mix can give (up to 255 * 255 + 127) and keeps each channel within its 16 bits.
TRgb Blend(TRgb under, TRgb over, std::uint32_t alpha) {
  const std::uint32_t rest = 255 - alpha;
  std::uint32_t redBlue = (over & 0xFF00FFu) * alpha + (under & 0xFF00FFu) * rest + 0x7F007Fu;
  std::uint32_t green = (over & 0xFF00u) * alpha + (under & 0xFF00u) * rest + 0x7F00u;
  redBlue = ((redBlue + 0x10001u + ((redBlue >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  green = ((green + 0x100u + ((green >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
  return redBlue | green;
}

// Part of a picture's shape in the greyed look: what is darker than the button face. Light
// pixels (white highlights, the face itself) drop out, as they do in the system's own greying.
bool InDisabledShape(TRgb c) { return RedOf(c) + GreenOf(c) + BlueOf(c) < 3 * 192; }

// Nested controls add their offsets up. A translation beyond a quarter of the int's range puts
// everything outside any picture, so it is held there, which keeps the sums with a control's own
// coordinates (each within half that range) defined.
int HeldTranslation(int a, int b) {
  constexpr std::int64_t kReach = std::int64_t(1) << 30;
  return int(std::clamp(std::int64_t(a) + b, -kReach, kReach));
}

}  // namespace

TPainter::TPainter(TFramebuffer& target, TScale scale) : Target_(target), Scale_(scale) {
  Stack_.push_back({0, 0, TRect::Sized(0, 0, target.Width(), target.Height())});
}

void TPainter::Push(int dx, int dy, const TRect& clip) {
  const TState& top = Stack_.back();
  Stack_.push_back({HeldTranslation(top.Dx, dx), HeldTranslation(top.Dy, dy), Scale_.Device(clip.Offset(top.Dx, top.Dy)).Intersect(top.Clip)});
}

void TPainter::Pop() {
  // The whole framebuffer stays in force however unbalanced the calls.
  if (Stack_.size() > 1) Stack_.pop_back();
}

TRect TPainter::ClipRect() const {
  const TState& top = Stack_.back();
  const TRect& c = top.Clip;
  if (c.Empty()) {
    const TPoint corner = Scale_.Layout(TPoint{c.Left, c.Top});
    return TRect{corner.X, corner.Y, corner.X, corner.Y}.Offset(-top.Dx, -top.Dy);
  }
  return TRect{Scale_.Layout(c.Left), Scale_.Layout(c.Top), Scale_.Layout(c.Right - 1) + 1, Scale_.Layout(c.Bottom - 1) + 1}
      .Offset(-top.Dx, -top.Dy);
}

TRect TPainter::DeviceRect(const TRect& r) const {
  const TState& top = Stack_.back();
  return Scale_.Device(r.Offset(top.Dx, top.Dy)).Intersect(top.Clip);
}

void TPainter::SetPixel(int x, int y, TRgb c) { FillRect({x, y, x + 1, y + 1}, c); }

void TPainter::FillRect(const TRect& r, TRgb c) { FillDevice(DeviceRect(r), c); }

void TPainter::FillDevice(const TRect& d, TRgb c) {
  if (d.Empty()) return;
  const std::size_t width = std::size_t(d.Width()), stride = std::size_t(Target_.Width());
  const TRgb pixel = c & 0xFFFFFFu;
  std::uint32_t* const first = Target_.Data() + std::size_t(d.Top) * stride + std::size_t(d.Left);
  std::uint32_t* const end = first + std::size_t(d.Height()) * stride;
  // Lines and narrow strips are stored pixel by pixel. Wider areas store a few pixels and copy
  // them onto the rest of their first row, doubling, then copy that row into the others: the C
  // library's copy moves many pixels a step where a store moves one, and filled areas are most
  // of what a dialog paints.
  constexpr std::size_t kStored = 16;
  if (width < kStored) {
    for (std::uint32_t* row = first; row < end; row += stride) std::fill_n(row, width, pixel);
    return;
  }
  std::fill_n(first, kStored, pixel);
  for (std::size_t done = kStored; done < width;) {
    const std::size_t more = std::min(done, width - done);
    std::memcpy(first + done, first, more * sizeof *first);
    done += more;
  }
  for (std::uint32_t* row = first + stride; row < end; row += stride) std::memcpy(row, first, width * sizeof *row);
}

void TPainter::HLine(int x0, int x1, int y, TRgb c) { FillRect({x0, y, x1, y + 1}, c); }
void TPainter::VLine(int x, int y0, int y1, TRgb c) { FillRect({x, y0, x + 1, y1}, c); }

void TPainter::FrameRect(const TRect& r, TRgb c) {
  if (r.Empty()) return;
  HLine(r.Left, r.Right, r.Top, c);
  HLine(r.Left, r.Right, r.Bottom - 1, c);
  VLine(r.Left, r.Top, r.Bottom, c);
  VLine(r.Right - 1, r.Top, r.Bottom, c);
}

void TPainter::Line(TPoint a, TPoint b, TRgb c) {
  // Straight lines are fills, so their cost is bounded by the clip, not by their length.
  if (a.Y == b.Y) return HLine(std::min(a.X, b.X), std::max(a.X, b.X) + 1, a.Y, c);
  if (a.X == b.X) return VLine(a.X, std::min(a.Y, b.Y), std::max(a.Y, b.Y) + 1, c);
  int dx = std::abs(b.X - a.X), sx = a.X < b.X ? 1 : -1;
  int dy = -std::abs(b.Y - a.Y), sy = a.Y < b.Y ? 1 : -1;
  int err = dx + dy;
  for (TPoint p = a;;) {
    SetPixel(p.X, p.Y, c);
    if (p == b) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, p.X += sx;
    if (e2 <= dx) err += dx, p.Y += sy;
  }
}

void TPainter::Bevel(const TRect& r, TBevel kind, int width) {
  TRgb light = kind == TBevel::Raised ? colors::White : colors::Shadow;
  TRgb dark = kind == TBevel::Raised ? colors::Shadow : colors::White;
  for (int i = 0; i < width; ++i) {
    TRect ring = r.Inflate(-i);
    if (ring.Empty()) break;
    // The light sides stop one short of the far corners, which belong to the dark sides.
    HLine(ring.Left, ring.Right - 1, ring.Top, light);
    VLine(ring.Left, ring.Top, ring.Bottom - 1, light);
    VLine(ring.Right - 1, ring.Top, ring.Bottom, dark);
    HLine(ring.Left, ring.Right, ring.Bottom - 1, dark);
  }
}

TRect TPainter::ButtonFrame(const TRect& r, bool down, bool isDefault) {
  if (r.Empty()) return {};
  // The outline leaves its four corner pixels out: the rounded corners of the system's buttons.
  HLine(r.Left + 1, r.Right - 1, r.Top, colors::Black);
  HLine(r.Left + 1, r.Right - 1, r.Bottom - 1, colors::Black);
  VLine(r.Left, r.Top + 1, r.Bottom - 1, colors::Black);
  VLine(r.Right - 1, r.Top + 1, r.Bottom - 1, colors::Black);
  TRect inner = r.Inflate(-1);
  if (isDefault) {
    FrameRect(inner, colors::Black);
    inner = inner.Inflate(-1);
  }
  FillRect(inner, colors::Face);
  if (down) {
    // Pressed in: one shadow line at the top and left, and the face moves down and right by one.
    HLine(inner.Left, inner.Right, inner.Top, colors::Shadow);
    VLine(inner.Left, inner.Top, inner.Bottom, colors::Shadow);
    return {inner.Left + 1, inner.Top + 1, inner.Right, inner.Bottom};
  }
  Bevel(inner, TBevel::Raised, 2);
  return inner.Inflate(-2);
}

void TPainter::SunkenBorder(const TRect& r) {
  TRgb outer[2] = {colors::Shadow, colors::White};
  TRgb inner[2] = {colors::Black, colors::Face};
  const TRgb* rings[2] = {outer, inner};
  for (int i = 0; i < 2; ++i) {
    TRect ring = r.Inflate(-i);
    if (ring.Empty()) break;
    HLine(ring.Left, ring.Right - 1, ring.Top, rings[i][0]);
    VLine(ring.Left, ring.Top, ring.Bottom - 1, rings[i][0]);
    VLine(ring.Right - 1, ring.Top, ring.Bottom, rings[i][1]);
    HLine(ring.Left, ring.Right, ring.Bottom - 1, rings[i][1]);
  }
}

void TPainter::FocusRect(const TRect& r) {
  if (r.Empty()) return;
  const TState& top = Stack_.back();
  // Every other unit of the outline, inverted, so the mark shows on any background. Each unit is
  // visited once; a corner inverted twice would vanish. Which units are inverted follows their
  // place on the form, as on the platform, at every scale.
  auto invert = [&](int x, int y) {
    if (((x + top.Dx + y + top.Dy) & 1) != 0) return;
    const TRect d = DeviceRect({x, y, x + 1, y + 1});
    for (int py = d.Top; py < d.Bottom; ++py)
      for (int px = d.Left; px < d.Right; ++px) Target_.SetPixel(px, py, Target_.Pixel(px, py) ^ 0xFFFFFFu);
  };
  for (int x = r.Left; x < r.Right; ++x) invert(x, r.Top);
  if (r.Height() > 1)
    for (int x = r.Left; x < r.Right; ++x) invert(x, r.Bottom - 1);
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
    invert(r.Left, y);
    if (r.Width() > 1) invert(r.Right - 1, y);
  }
}

template <class Keep>
void TPainter::DrawPixels(const TBitmap& b, const TRect& part, int x, int y, Keep keep) {
  const TRect source = part.Intersect({0, 0, b.Width(), b.Height()});
  if (source.Empty()) return;
  const TState& top = Stack_.back();
  const TRect& clip = top.Clip;
  const int left = top.Dx + x, topRow = top.Dy + y;
  const std::size_t stride = std::size_t(Target_.Width());
  for (int j = 0; j < source.Height(); ++j) {
    const int y0 = std::max(Scale_.Device(topRow + j), clip.Top), y1 = std::min(Scale_.Device(topRow + j + 1), clip.Bottom);
    if (y0 >= y1) continue;
    const TRgb* colours = b.RowPixels(source.Top + j) + source.Left;
    const unsigned char* drawn = b.RowMask(source.Top + j) + source.Left;
    // Each column's device edges follow from the last one's.
    int x1 = Scale_.Device(left);
    for (int i = 0; i < source.Width(); ++i) {
      const int x0 = x1;
      x1 = Scale_.Device(left + i + 1);
      if (!drawn[i] || !keep(colours[i])) continue;
      const int from = std::max(x0, clip.Left), to = std::min(x1, clip.Right);
      if (from >= to) continue;
      std::uint32_t* at = Target_.Data() + std::size_t(y0) * stride + std::size_t(from);
      // A scaled pixel is a block of a few pixels, stored here: a fill's set-up would cost more.
      const TRgb c = colours[i] & 0xFFFFFFu;
      for (int py = y0; py < y1; ++py, at += stride)
        for (int px = 0; px < to - from; ++px) at[px] = c;
    }
  }
}

void TPainter::DrawBitmap(const TBitmap& b, int x, int y) {
  DrawPixels(b, {0, 0, b.Width(), b.Height()}, x, y, [](TRgb) { return true; });
}

void TPainter::DrawBitmap(const TBitmap& b, int x, int y, TRgb transparent) {
  DrawBitmap(b, {0, 0, b.Width(), b.Height()}, x, y, transparent);
}

void TPainter::DrawBitmap(const TBitmap& b, const TRect& part, int x, int y, TRgb transparent) {
  DrawPixels(b, part, x, y, [transparent = transparent & 0xFFFFFFu](TRgb c) { return c != transparent; });
}

void TPainter::DrawBitmapStretched(const TBitmap& b, const TRect& dest) { DrawStretched(b, dest, nullptr); }

void TPainter::DrawBitmapStretched(const TBitmap& b, const TRect& dest, TRgb transparent) {
  transparent &= 0xFFFFFFu;
  DrawStretched(b, dest, &transparent);
}

void TPainter::DrawStretched(const TBitmap& b, const TRect& dest, const TRgb* transparent) {
  const TState& top = Stack_.back();
  const TRect to = Scale_.Device(dest.Offset(top.Dx, top.Dy));
  if (b.Empty() || to.Empty()) return;
  // Only the visible part is visited, however large the destination.
  const TRect visible = to.Intersect(top.Clip);
  // Nearest pixel, sampled at the centre of each destination pixel.
  for (int y = visible.Top; y < visible.Bottom; ++y) {
    int sy = int(((2 * (std::int64_t(y) - to.Top) + 1) * b.Height()) / (2 * std::int64_t(to.Height())));
    for (int x = visible.Left; x < visible.Right; ++x) {
      int sx = int(((2 * (std::int64_t(x) - to.Left) + 1) * b.Width()) / (2 * std::int64_t(to.Width())));
      if (!b.Opaque(sx, sy)) continue;
      TRgb c = b.Pixel(sx, sy);
      if (transparent && c == *transparent) continue;
      Target_.SetPixel(x, y, c);
    }
  }
}

void TPainter::DrawBitmapDisabled(const TBitmap& b, int x, int y, TRgb transparent) {
  transparent &= 0xFFFFFFu;
  auto inShape = [transparent](TRgb p) { return p != transparent && InDisabledShape(p); };
  // The embossed grey: the shape in white one unit down and right, then in shadow grey on top.
  for (int pass = 0; pass < 2; ++pass) {
    const int offset = pass == 0 ? 1 : 0;
    const TRgb c = pass == 0 ? colors::White : colors::Shadow;
    for (int j = 0; j < b.Height(); ++j)
      for (int i = 0; i < b.Width(); ++i)
        if (b.Opaque(i, j) && inShape(b.Pixel(i, j))) SetPixel(x + i + offset, y + j + offset, c);
  }
}

void TPainter::BlendGlyph(const detail::TGlyph& g, int x, int y, TRgb c, const TRect& clip) {
  // Each coverage value mixes the colour over the pixel beneath, with the clip worked out once per
  // glyph rather than once per pixel.
  const TRect box = TRect::Sized(x, y, g.Width, g.Height);
  const TRect d = box.Intersect(clip);
  if (d.Empty()) return;
  const std::size_t stride = std::size_t(Target_.Width());
  if (c != MixedColour_) {
    Mixed_.fill({});
    MixedColour_ = c;
  }
  for (int py = d.Top; py < d.Bottom; ++py) {
    const std::uint8_t* coverage = g.Coverage.data() + std::size_t(py - box.Top) * std::size_t(g.Width);
    std::uint32_t* row = Target_.Data() + std::size_t(py) * stride;
    for (int px = d.Left; px < d.Right; ++px) {
      const std::uint32_t alpha = coverage[px - box.Left];
      if (alpha == 0) continue;
      if (alpha == 255) {
        row[px] = c;
        continue;
      }
      TMixed& mixed = Mixed_[alpha];
      const std::uint32_t under = (row[px] & 0xFFFFFFu) | 0x1000000u;
      if (mixed.Under != under) mixed = {under, Blend(row[px], c, alpha)};
      row[px] = mixed.Result;
    }
  }
}

// What the lines of one PaintText call share.
struct TPainter::TTextRun {
  detail::TFaceHandle Face, Ink;  // the layout height's face, and the device height's
  TRect Box;
  unsigned Flags;
  int Ascent, UnderlineOffset, UnderlineThickness;
  TRgb Color;
  TRect Clip;  // device pixels
};

template <class Chars>
void TPainter::PaintLine(const TTextRun& run, int y, int width, Chars chars) {
  const TRect& r = run.Box;
  int x = r.Left;
  if (run.Flags & tfCenter)
    x = r.Left + (r.Width() - width) / 2;
  else if (run.Flags & tfRight)
    x = r.Right - width;
  const TState& top = Stack_.back();
  // The line keeps its scaled place and width; within it the characters stand as the device
  // face's own advances space them, evened out to that width, since the layout height's
  // rounded advances, scaled, would leave uneven gaps.
  const int start = Scale_.Device(top.Dx + x), deviceWidth = Scale_.Device(top.Dx + x + width) - start;
  std::int64_t natural = width;
  if (run.Ink.Face != run.Face.Face) {
    natural = 0;
    chars([&](detail::TLaidChar ch) { natural += detail::GlyphOf(run.Ink, ch.Code).Advance; });
  }
  // The device pen where the ink face's advances up to `advanced` lead, evened out to the width.
  auto pen = [&](std::int64_t advanced) {
    if (natural == deviceWidth) return start + int(advanced);
    return start + (natural > 0 ? int((2 * advanced * deviceWidth + natural) / (2 * natural)) : 0);
  };

  const int baseline = y + run.Ascent;
  const int deviceBaseline = Scale_.Device(top.Dy + baseline);
  const TRect underline = Scale_.Device(TRect{0, top.Dy + baseline + run.UnderlineOffset, 0,
                                             top.Dy + baseline + run.UnderlineOffset + run.UnderlineThickness});
  std::int64_t advanced = 0;
  chars([&](detail::TLaidChar ch) {
    // The ink face's glyph: at scale 1 the layout face's own, whose advance laid the line out.
    const detail::TGlyph& g = detail::GlyphOf(run.Ink, ch.Code);
    const int from = pen(advanced);
    advanced += g.Advance;
    // A line placed far outside the picture has its pen held at the int's end; the glyph's own
    // offsets are added the same way.
    BlendGlyph(g, SaturatedSum(from, g.Left), SaturatedSum(deviceBaseline, -std::int64_t(g.Top)), run.Color,
               run.Clip);
    if (ch.Underline)
      FillDevice(TRect{from, underline.Top, pen(advanced), underline.Bottom}.Intersect(run.Clip), run.Color);
  });
}

void TPainter::PaintText(const TRect& r, std::string_view text, const TFontSpec& font, unsigned flags) {
  if (r.Empty()) return;
  // The layout height's face places the text: its lines, their widths and where they start, so
  // that text measures, wraps and aligns the same at every scale. The device height's face draws
  // it; at scale 1 they are one face.
  TTextRun run{detail::FaceFor(font), {}, r, flags, 0, 1, 1, font.Color & 0xFFFFFFu, DeviceRect(r)};
  run.Ink = run.Face;
  if (!Scale_.IsOne()) {
    TFontSpec scaled = font;
    scaled.PixelHeight = Scale_.Device(detail::FaceHeightOf(font));
    run.Ink = detail::FaceFor(scaled);
  }
  const TFontMetrics metrics = detail::MetricsOf(run.Face);
  run.Ascent = metrics.Ascent;
  detail::UnderlineOf(run.Face, &run.UnderlineOffset, &run.UnderlineThickness);
  auto firstRow = [&](int lineCount) {
    return (flags & tfVCenter) ? r.Top + (r.Height() - lineCount * metrics.LineHeight) / 2 : r.Top;
  };

  // Most texts are one line as they stand (a caption, a day number): drawn straight from the
  // text, with nothing laid out first.
  if (detail::IsOneLine(text, flags, r.Width())) {
    PaintLine(run, firstRow(1), detail::LineWidth(run.Face, text, flags),
              [&](auto each) { detail::ForEachChar(text, flags, each); });
    return;
  }
  const std::vector<detail::TLaidLine> lines = detail::LayOut(run.Face, text, flags, r.Width());
  int y = firstRow(int(lines.size()));
  for (const detail::TLaidLine& line : lines) {
    PaintLine(run, y, line.Width, [&](auto each) {
      for (const detail::TLaidChar& ch : line.Chars) each(ch);
    });
    y += metrics.LineHeight;
    if (y >= r.Bottom) break;
  }
}

}  // namespace vespra::gfx
