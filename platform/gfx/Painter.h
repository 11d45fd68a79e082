#pragma once
// Draws into a framebuffer, through a translation and a clip rectangle. Painting reads state and
// draws; it never changes the state of what it draws.
//
// Every coordinate a caller gives is in layout units; the painter's scale turns them into the
// framebuffer's device pixels, edge by edge (Scale.h), so a one-unit line is a whole number of
// device pixels (two at 2x) and shapes that meet in layout units meet on the device. A picture's
// pixel becomes the block of device pixels between its scaled edges, never a blend. Text is laid
// out in layout units with the layout height's advances, so measuring, wrapping and centring are
// the same at every scale, and each glyph is drawn from the face rasterised at the device height,
// at the device position of its pen.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Framebuffer.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Palette.h"
#include "platform/gfx/Scale.h"

namespace vespra::gfx {

namespace detail {
struct TGlyph;
}

// The fixed colours of the 3-D look.
namespace colors {
constexpr TRgb Black = palette::Black;
constexpr TRgb White = palette::White;
constexpr TRgb Face = palette::Silver;    // button face, light grey
constexpr TRgb Shadow = palette::Gray;    // button shadow
constexpr TRgb Highlight = palette::Navy;  // selected item background
constexpr TRgb HighlightText = palette::White;
constexpr TRgb Window = palette::White;
constexpr TRgb WindowText = palette::Black;
constexpr TRgb GrayText = palette::Gray;
}  // namespace colors

enum class TBevel { Raised, Lowered };

class TPainter {
 public:
  explicit TPainter(TFramebuffer& target, TScale scale = {});
  TScale Scale() const { return Scale_; }

  // Origin and clip are a stack: Push moves the origin by (dx, dy) and clips to rect, given in
  // the coordinates in force before the push; Pop restores the previous state.
  void Push(int dx, int dy, const TRect& clip);
  void Pop();
  TRect ClipRect() const;  // in current coordinates: the layout units the clip touches

  void FillRect(const TRect& r, TRgb c);
  void FrameRect(const TRect& r, TRgb c);  // 1-unit outline inside r
  void HLine(int x0, int x1, int y, TRgb c);  // [x0, x1)
  void VLine(int x, int y0, int y1, TRgb c);  // [y0, y1)
  void Line(TPoint a, TPoint b, TRgb c);      // both ends included; one unit wide
  void SetPixel(int x, int y, TRgb c);        // the device pixels of one layout unit

  // One bevel ring of `width` pixels inside r: light top-left and dark bottom-right when raised,
  // the other way round when lowered (white / grey, the Windows 3-D colours).
  void Bevel(const TRect& r, TBevel kind, int width = 1);
  // A push button's frame: black outline with its corner pixels left out (two pixels thick when
  // `isDefault`), then the raised face, or the pressed-in face when `down`; the face is filled
  // with colors::Face. Returns the face inside the bevel: the part a caption or picture may
  // paint on.
  TRect ButtonFrame(const TRect& r, bool down, bool isDefault);
  // The sunken 2-pixel border of edit boxes and grids (grey/black outside, white/face inside).
  void SunkenBorder(const TRect& r);
  // The dotted focus rectangle: every other unit of r's outline inverted, so it shows on any
  // background, and drawing it a second time takes it away.
  void FocusRect(const TRect& r);

  // Draws the bitmap with its top-left at (x, y); `transparent` pixels equal to it are skipped
  // (pixels the bitmap marks transparent are always skipped).
  void DrawBitmap(const TBitmap& b, int x, int y);
  void DrawBitmap(const TBitmap& b, int x, int y, TRgb transparent);
  // The part of the bitmap inside `part` (in the bitmap's pixels), its top-left at (x, y): one
  // image of a picture that holds several side by side.
  void DrawBitmap(const TBitmap& b, const TRect& part, int x, int y, TRgb transparent);
  // Stretched to dest by the nearest pixel, sampled at the centre of each device pixel.
  void DrawBitmapStretched(const TBitmap& b, const TRect& dest);
  void DrawBitmapStretched(const TBitmap& b, const TRect& dest, TRgb transparent);
  // The greyed look of a disabled picture, when the picture has no second image of its own: the
  // pixels darker than the button face form a shape drawn embossed, white one pixel down and
  // right, grey on top; lighter pixels and `transparent` drop out.
  void DrawBitmapDisabled(const TBitmap& b, int x, int y, TRgb transparent);

  // Draws text inside r, cut at r's edges. Lines start at r.Top (or centred with tfVCenter);
  // with tfWordWrap they break at r's width. Glyphs are blended onto what is beneath.
  void PaintText(const TRect& r, std::string_view text, const TFontSpec& font, unsigned flags = tfLeft);

 private:
  void DrawStretched(const TBitmap& b, const TRect& dest, const TRgb* transparent);
  // Draws the opaque pixels of b's `part` that `keep` accepts, each as its block of device
  // pixels, the part's top-left at (x, y).
  template <class Keep>
  void DrawPixels(const TBitmap& b, const TRect& part, int x, int y, Keep keep);
  // The device pixels of a layout rectangle in the current coordinates, inside the clip.
  TRect DeviceRect(const TRect& r) const;
  // Fills device pixels already inside the clip.
  void FillDevice(const TRect& d, TRgb c);
  // Mixes c over the pixels under a glyph whose coverage's top-left is at device (x, y), inside
  // `clip` (device pixels, within the framebuffer).
  void BlendGlyph(const detail::TGlyph& g, int x, int y, TRgb c, const TRect& clip);
  // Draws one line of a PaintText call at layout row y, `width` wide in the layout face;
  // chars(each) calls each(detail::TLaidChar) for the line's characters in order.
  struct TTextRun;
  template <class Chars>
  void PaintLine(const TTextRun& run, int y, int width, Chars chars);

  struct TState {
    int Dx, Dy;  // layout units
    TRect Clip;  // device pixels of the framebuffer
  };
  // The last mix of the glyph colour at each coverage, with the pixel it was mixed over: text is
  // mostly drawn over one background, so most edge pixels of a text find their mix here.
  struct TMixed {
    std::uint32_t Under = 0;  // the pixel beneath, with bit 24 set; 0 while there is none
    TRgb Result = 0;
  };
  TFramebuffer& Target_;
  TScale Scale_;
  std::vector<TState> Stack_;
  TRgb MixedColour_ = 0;
  std::array<TMixed, 256> Mixed_{};
};

}  // namespace vespra::gfx
