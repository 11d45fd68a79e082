#pragma once
// How our pixels (0x00RRGGBB) become the pixel values of an X screen: through the channel masks
// of a TrueColor visual, each channel scaled to its mask's width, or, on a screen with a colour
// map (PseudoColor and the like), as the nearest of a few colours the server has allocated.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gfx/Geometry.h"

namespace vespra::display {

class TPixelFormat {
 public:
  struct TChannel {
    int Shift = 0;  // of the mask's lowest bit
    int Bits = 0;   // the mask's width
  };
  // A colour the server allocated, and its pixel value.
  struct TPaletteEntry {
    gfx::TRgb Colour = 0;
    unsigned long Pixel = 0;
  };

  static TPixelFormat FromMasks(unsigned long red, unsigned long green, unsigned long blue);
  static TPixelFormat FromPalette(std::vector<TPaletteEntry> palette);

  unsigned long Pixel(gfx::TRgb colour) const;
  // Whether a pixel value is our pixel as it stands: eight bits a channel, red highest.
  bool Native() const;

 private:
  TChannel Red_, Green_, Blue_;
  std::vector<TPaletteEntry> Palette_;  // empty for masks
};

}  // namespace vespra::display
