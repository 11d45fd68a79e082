/*
 * Settles once how colours become pixel values on the default screen. A TrueColor visual needs
 * only its masks; any other class has sixteen shared cells allocated, which the format lists in
 * Allocated so that FreeScreenFormat can return them later, or at once when an allocation fails
 * halfway.
 */
#include "platform/display/x11/ScreenFormat.h"

#include "platform/gfx/Palette.h"

namespace vespra::display {
namespace {

// The sixteen colours the dialogs are drawn in.
constexpr gfx::TRgb kPaletteColours[] = {
    gfx::palette::Black, gfx::palette::Maroon,  gfx::palette::Green, gfx::palette::Olive,
    gfx::palette::Navy,  gfx::palette::Purple,  gfx::palette::Teal,  gfx::palette::Silver,
    gfx::palette::Gray,  gfx::palette::Red,     gfx::palette::Lime,  gfx::palette::Yellow,
    gfx::palette::Blue,  gfx::palette::Fuchsia, gfx::palette::Aqua,  gfx::palette::White,
};

const char* VisualClassName(int c) {
  switch (c) {
    case StaticGray:
      return "StaticGray";
    case GrayScale:
      return "GrayScale";
    case StaticColor:
      return "StaticColor";
    case PseudoColor:
      return "PseudoColor";
    case TrueColor:
      return "TrueColor";
    default:
      return "DirectColor";
  }
}

}  // namespace

std::optional<TScreenFormat> ChooseScreenFormat(const TXlib& xlib, Display* connection,
                                                const std::string& name, std::string& error) {
  const int screen = DefaultScreen(connection);
  TScreenFormat format;
  format.ScreenVisual = DefaultVisual(connection, screen);
  format.Depth = DefaultDepth(connection, screen);
  const Visual& v = *format.ScreenVisual;
  if (v.c_class == TrueColor) {
    format.Pixels = TPixelFormat::FromMasks(v.red_mask, v.green_mask, v.blue_mask);
    // The one-pixel image has no data and serves only to learn how many bits a pixel takes in
    // transfer: depth 24 may be packed in 24 or padded to 32. If it can't be created, Native stays
    // false and pixels are converted one by one.
    if (XImage* sample = xlib.CreateImage(connection, format.ScreenVisual, unsigned(format.Depth),
                                          ZPixmap, 0, nullptr, 1, 1, 32, 0)) {
      format.Native = format.Pixels.Native() && sample->bits_per_pixel == 32;
      XDestroyImage(sample);
    }
    return format;
  }
  // Every pixel is then drawn in the nearest of the sixteen, allocated read-only so that other
  // programs may share them.
  const Colormap map = DefaultColormap(connection, screen);
  std::vector<TPixelFormat::TPaletteEntry> palette;
  for (const gfx::TRgb colour : kPaletteColours) {
    XColor c{};
    // Spreads 8 bits over X's 16: 255 * 257 = 65535, and 128 * 257 = 32896 (0x8080).
    c.red = static_cast<unsigned short>(gfx::RedOf(colour) * 257);
    c.green = static_cast<unsigned short>(gfx::GreenOf(colour) * 257);
    c.blue = static_cast<unsigned short>(gfx::BlueOf(colour) * 257);
    c.flags = DoRed | DoGreen | DoBlue;
    if (!xlib.AllocColor(connection, map, &c)) {
      FreeScreenFormat(xlib, connection, format);
      error = "the " + std::to_string(format.Depth) + "-bit " + VisualClassName(v.c_class) +
              " screen of display " + name + " has no room for the dialog's sixteen colours";
      return std::nullopt;
    }
    // Kept even if two colours got the same pixel, since the server counts allocations and each
    // needs its own free.
    format.Allocated.push_back(c.pixel);
    // Pairs the pixel with the colour asked for, not the one AllocColor wrote back into c, so a
    // dialog colour finds its own entry at distance 0.
    palette.push_back({colour, c.pixel});
  }
  format.Pixels = TPixelFormat::FromPalette(std::move(palette));
  return format;
}

void FreeScreenFormat(const TXlib& xlib, Display* connection, const TScreenFormat& format) {
  // Nothing was allocated for a TrueColor screen, so no request is sent.
  if (format.Allocated.empty()) return;
  xlib.FreeColors(connection, DefaultColormap(connection, DefaultScreen(connection)),
                  const_cast<unsigned long*>(format.Allocated.data()), int(format.Allocated.size()),
                  0);
}

}  // namespace vespra::display
