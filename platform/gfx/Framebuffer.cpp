#include "platform/gfx/Framebuffer.h"

#include <cstring>

#include <algorithm>

namespace vespra::gfx {

TFramebuffer::TFramebuffer(int width, int height, TRgb fill) { Resize(width, height, fill); }

TRgb TFramebuffer::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width_ || y >= Height_) return 0;
  return Pixels_[std::size_t(y) * std::size_t(Width_) + std::size_t(x)];
}

void TFramebuffer::SetPixel(int x, int y, TRgb c) {
  if (x < 0 || y < 0 || x >= Width_ || y >= Height_) return;
  Pixels_[std::size_t(y) * std::size_t(Width_) + std::size_t(x)] = c & 0xFFFFFFu;
}

void TFramebuffer::Resize(int width, int height, TRgb fill) {
  // A negative size is treated as empty rather than wrapping into a huge allocation.
  Width_ = std::max(width, 0);
  Height_ = std::max(height, 0);
  if (Width_ == 0 || Height_ == 0) Width_ = Height_ = 0;
  // The old pixels are given back and new ones taken, which come zeroed (PixelMemory.h); a colour
  // is filled row by row.
  decltype(Pixels_)().swap(Pixels_);
  Pixels_.resize(std::size_t(Width_) * std::size_t(Height_));
  if ((fill & 0xFFFFFFu) != 0) Fill(fill);
}

void TFramebuffer::Fill(TRgb c) {
  if (Pixels_.empty()) return;
  // The first row is filled and copied into the others: the copy moves many pixels a step where
  // the fill stores one.
  const std::size_t width = std::size_t(Width_);
  std::fill_n(Pixels_.data(), width, c & 0xFFFFFFu);
  for (std::size_t at = width; at < Pixels_.size(); at += width)
    std::memcpy(Pixels_.data() + at, Pixels_.data(), width * sizeof(std::uint32_t));
}

TFramebuffer Enlarged(const TFramebuffer& picture, TScale scale) {
  const TSize size = scale.Device(TSize{picture.Width(), picture.Height()});
  TFramebuffer out(size.Width, size.Height);
  const std::size_t width = std::size_t(size.Width);
  int previousSource = -1;
  for (int y = 0; y < size.Height; ++y) {
    std::uint32_t* to = out.Data() + std::size_t(y) * width;
    const int source = scale.Layout(y);
    // The rows of one pixel's block are alike: each after the first is a copy.
    if (source == previousSource) {
      std::memcpy(to, to - width, width * sizeof *to);
      continue;
    }
    previousSource = source;
    const std::uint32_t* from = picture.Data() + std::size_t(source) * std::size_t(picture.Width());
    // Along the row, the source column steps on at each scaled edge.
    for (int x = 0, column = 0, edge = scale.Device(1); x < size.Width; ++x) {
      while (x >= edge) edge = scale.Device(++column + 1);
      to[x] = from[column];
    }
  }
  return out;
}

}  // namespace vespra::gfx
