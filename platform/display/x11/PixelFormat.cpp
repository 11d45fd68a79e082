#include "platform/display/x11/PixelFormat.h"

#include <bit>
#include <limits>

namespace vespra::display {
namespace {

TPixelFormat::TChannel ChannelOf(unsigned long mask) {
  if (!mask) return {};
  return {std::countr_zero(mask), std::popcount(mask)};
}

// An 8-bit value in a channel of any width. Narrower channels keep the top bits, as servers
// themselves reduce colours; wider ones (the 10 bits of a 30-bit screen) are scaled so that 255
// is the channel's full value, not a quarter of it.
unsigned long Scaled(int value, const TPixelFormat::TChannel& channel) {
  if (channel.Bits <= 0) return 0;
  const auto v = static_cast<unsigned long long>(value & 255);
  if (channel.Bits <= 8)
    return static_cast<unsigned long>(v >> (8 - channel.Bits)) << channel.Shift;
  const unsigned long long full = channel.Bits >= 64 ? ~0ull : (1ull << channel.Bits) - 1;
  return static_cast<unsigned long>((v * full + 127) / 255) << channel.Shift;
}

int DistanceSquared(gfx::TRgb a, gfx::TRgb b) {
  const int r = gfx::RedOf(a) - gfx::RedOf(b), g = gfx::GreenOf(a) - gfx::GreenOf(b),
            bl = gfx::BlueOf(a) - gfx::BlueOf(b);
  return r * r + g * g + bl * bl;
}

}  // namespace

TPixelFormat TPixelFormat::FromMasks(unsigned long red, unsigned long green, unsigned long blue) {
  TPixelFormat format;
  format.Red_ = ChannelOf(red);
  format.Green_ = ChannelOf(green);
  format.Blue_ = ChannelOf(blue);
  return format;
}

TPixelFormat TPixelFormat::FromPalette(std::vector<TPaletteEntry> palette) {
  TPixelFormat format;
  format.Palette_ = std::move(palette);
  return format;
}

unsigned long TPixelFormat::Pixel(gfx::TRgb colour) const {
  if (Palette_.empty())
    return Scaled(gfx::RedOf(colour), Red_) | Scaled(gfx::GreenOf(colour), Green_) |
           Scaled(gfx::BlueOf(colour), Blue_);
  const TPaletteEntry* best = &Palette_.front();
  int bestDistance = std::numeric_limits<int>::max();
  for (const TPaletteEntry& entry : Palette_)
    if (const int d = DistanceSquared(colour, entry.Colour); d < bestDistance) {
      best = &entry;
      bestDistance = d;
    }
  return best->Pixel;
}

bool TPixelFormat::Native() const {
  auto is = [](const TChannel& c, int shift) { return c.Shift == shift && c.Bits == 8; };
  return Palette_.empty() && is(Red_, 16) && is(Green_, 8) && is(Blue_, 0);
}

}  // namespace vespra::display
