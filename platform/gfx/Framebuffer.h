#pragma once
// A 32-bit picture in memory: what every window draws into and what the displays present.
#include <cstdint>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelMemory.h"
#include "platform/gfx/Scale.h"

namespace vespra::gfx {

class TFramebuffer {
 public:
  TFramebuffer() = default;
  TFramebuffer(int width, int height, TRgb fill = 0);

  int Width() const { return Width_; }
  int Height() const { return Height_; }
  // Row-major, Width() pixels a row, each 0x00RRGGBB.
  std::uint32_t* Data() { return Pixels_.data(); }
  const std::uint32_t* Data() const { return Pixels_.data(); }

  // Reads and writes outside the picture are ignored (a read gives 0).
  TRgb Pixel(int x, int y) const;
  void SetPixel(int x, int y, TRgb c);
  void Resize(int width, int height, TRgb fill = 0);
  void Fill(TRgb c);

  friend bool operator==(const TFramebuffer&, const TFramebuffer&) = default;

 private:
  int Width_ = 0, Height_ = 0;
  std::vector<std::uint32_t, TPixelAllocator<std::uint32_t>> Pixels_;
};

// The picture at a scale, each pixel (its top byte too) the block of pixels between its scaled
// edges: a window icon for a scaled screen, sharp at every scale.
TFramebuffer Enlarged(const TFramebuffer& picture, TScale scale);

}  // namespace vespra::gfx
