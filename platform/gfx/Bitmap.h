#pragma once
// The 16-colour pictures of the dialogs: step-button glyphs, button-kind pictures and the icon.
//
// Pictures are kept in the repository as text, one character a pixel, so that a review can read
// them. The text form:
//
//   # any line starting with '#' is a comment
//   picture 20 20
//   ....................
//   ...                 (exactly <height> rows of exactly <width> characters)
//
// Characters name the standard 16-colour palette:
//   k black 0,0,0        r maroon 128,0,0    g green 0,128,0    y olive 128,128,0
//   b navy 0,0,128       m purple 128,0,128  c teal 0,128,128   . silver 192,192,192
//   d grey 128,128,128   R red 255,0,0       G lime 0,255,0     Y yellow 255,255,0
//   B blue 0,0,255       M fuchsia 255,0,255 C aqua 0,255,255   w white 255,255,255
// and '_' is a transparent pixel (the icon's outside). Rows may end in "\r\n"; blank lines may
// stand before the header and after the last row. Sides are limited to 4096 pixels.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Geometry.h"

namespace vespra::gfx {

class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(int width, int height);

  // Parses the text form above; nullopt with a message (line number and reason) on error.
  static std::optional<TBitmap> FromText(std::string_view text, std::string* error = nullptr);

  int Width() const { return Width_; }
  int Height() const { return Height_; }
  bool Empty() const { return Width_ == 0 || Height_ == 0; }
  // Like the framebuffer, a read outside the picture is harmless: black and transparent.
  TRgb Pixel(int x, int y) const { return Inside(x, y) ? Pixels_[std::size_t(y) * Width_ + x] : 0; }
  bool Opaque(int x, int y) const { return Inside(x, y) && Mask_[std::size_t(y) * Width_ + x] != 0; }
  // Writes outside the picture are ignored.
  void SetPixel(int x, int y, TRgb c, bool opaque = true);
  // Row y's colours and marks (non-zero where the pixel is drawn), Width() of each; y within
  // the picture.
  const TRgb* RowPixels(int y) const { return Pixels_.data() + std::size_t(y) * std::size_t(Width_); }
  const unsigned char* RowMask(int y) const { return Mask_.data() + std::size_t(y) * std::size_t(Width_); }

  // The part [x, x + width) of the picture, such as one image of a two-image button picture.
  TBitmap Slice(int x, int width) const;

  friend bool operator==(const TBitmap&, const TBitmap&) = default;

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width_ && y < Height_; }
  int Width_ = 0, Height_ = 0;
  std::vector<TRgb> Pixels_;
  std::vector<unsigned char> Mask_;  // 1 where the pixel is drawn
};

}  // namespace vespra::gfx
