#include "platform/display/headless/DesktopFrame.h"

#include "platform/gfx/Painter.h"
#include "platform/gfx/Palette.h"

namespace vespra::display {
namespace {

namespace palette = gfx::palette;

// In layout units: the border (an outline, the coloured band, an inner line), the title bar and
// the line below it.
constexpr int kOutline = 1, kBand = 2, kBorder = kOutline + kBand + 1;
constexpr int kTitleBar = 18, kTitleLine = 1;

// The title bar and the border share their colour, the active window's dark, the others' light.
struct TFrameColours {
  gfx::TRgb Band, Caption;
};
constexpr TFrameColours kActive{palette::Navy, palette::White};
constexpr TFrameColours kInactive{palette::White, palette::Black};

// The system-menu box in the title bar's left end, drawn in layout units from its own top-left:
// a button-face square closed by a black line on its right, with the bar of the menu's
// accelerator (a white bar with a black outline and a grey shadow) across its middle.
void PaintSystemMenuBox(gfx::TPainter& painter) {
  painter.FillRect({0, 0, kTitleBar - 1, kTitleBar}, palette::Silver);
  painter.VLine(kTitleBar - 1, 0, kTitleBar, palette::Black);
  painter.FrameRect({3, 7, 14, 11}, palette::Black);
  painter.FillRect({4, 8, 13, 10}, palette::White);
  painter.HLine(4, 15, 11, palette::Gray);
  painter.VLine(14, 8, 12, palette::Gray);
}

}  // namespace

TFrameExtents DesktopFrameExtents(gfx::TScale scale) {
  const int side = scale.Device(kBorder);
  return {side, scale.Device(kBorder + kTitleBar + kTitleLine), side, side};
}

void PaintDesktopFrame(gfx::TFramebuffer& desktop, gfx::TPoint corner, gfx::TSize client, const std::string& title,
                       bool active, gfx::TScale scale) {
  const TFrameColours& colours = active ? kActive : kInactive;
  const TFrameExtents e = DesktopFrameExtents(scale);
  const gfx::TRect outer{corner.X, corner.Y, corner.X + e.Left + client.Width + e.Right,
                         corner.Y + e.Top + client.Height + e.Bottom};
  // The border's rings are whole device pixels from the outer edge inwards, whatever the client's
  // size, so this part is drawn in device pixels.
  gfx::TPainter device(desktop);
  device.FillRect(outer, palette::Black);
  const int outline = scale.Device(kOutline), band = scale.Device(kOutline + kBand);
  device.FillRect({outer.Left + outline, outer.Top + outline, outer.Right - outline, outer.Bottom - outline},
                  colours.Band);
  device.FillRect({outer.Left + band, outer.Top + band, outer.Right - band, outer.Bottom - band}, palette::Black);

  // The title bar, in layout units on a picture of its own, so that its box and caption scale.
  const gfx::TSize bar{client.Width, scale.Device(kTitleBar)};
  gfx::TFramebuffer picture(bar.Width, bar.Height, colours.Band);
  gfx::TPainter painter(picture, scale);
  const int width = scale.Layout(bar.Width);
  PaintSystemMenuBox(painter);
  gfx::TFontSpec font;
  font.Bold = true;
  font.Color = colours.Caption;
  painter.PaintText({kTitleBar, 0, width, kTitleBar}, title, font, gfx::tfCenter | gfx::tfVCenter);
  const gfx::TPoint at{outer.Left + e.Left, outer.Top + scale.Device(kBorder)};
  for (int y = 0; y < bar.Height; ++y)
    for (int x = 0; x < bar.Width; ++x) desktop.SetPixel(at.X + x, at.Y + y, picture.Pixel(x, y));
}

}  // namespace vespra::display
