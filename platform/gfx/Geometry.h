#pragma once
#include <algorithm>
#include <cstdint>

namespace vespra::gfx {

// 0x00RRGGBB. The top byte is unused by every drawing call.
using TRgb = std::uint32_t;
constexpr TRgb Rgb(int r, int g, int b) {
  return (std::uint32_t(r & 255) << 16) | (std::uint32_t(g & 255) << 8) | std::uint32_t(b & 255);
}
constexpr int RedOf(TRgb c) { return int((c >> 16) & 255); }
constexpr int GreenOf(TRgb c) { return int((c >> 8) & 255); }
constexpr int BlueOf(TRgb c) { return int(c & 255); }

struct TPoint {
  int X = 0, Y = 0;
  friend bool operator==(TPoint, TPoint) = default;
};

struct TSize {
  int Width = 0, Height = 0;
  friend bool operator==(TSize, TSize) = default;
};

// Coordinates from stored layouts may lie anywhere in half the int's range, and nested controls
// add their offsets up, so the sums that place a rectangle saturate instead of wrapping: such a
// control lands far outside every picture, and its sizes stay defined.
constexpr int SaturatedSum(std::int64_t a, std::int64_t b) {
  const std::int64_t s = a + b;
  constexpr std::int64_t kLow = -2147483647 - 1, kHigh = 2147483647;
  return int(s < kLow ? kLow : s > kHigh ? kHigh : s);
}

// Half-open: Left and Top are inside, Right and Bottom are not.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  static constexpr TRect Sized(int left, int top, int width, int height) {
    return {left, top, SaturatedSum(left, width), SaturatedSum(top, height)};
  }
  constexpr int Width() const { return SaturatedSum(Right, -std::int64_t(Left)); }
  constexpr int Height() const { return SaturatedSum(Bottom, -std::int64_t(Top)); }
  constexpr bool Empty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  constexpr TRect Offset(int dx, int dy) const {
    return {SaturatedSum(Left, dx), SaturatedSum(Top, dy), SaturatedSum(Right, dx), SaturatedSum(Bottom, dy)};
  }
  constexpr TRect Inflate(int d) const {
    return {SaturatedSum(Left, -std::int64_t(d)), SaturatedSum(Top, -std::int64_t(d)), SaturatedSum(Right, d),
            SaturatedSum(Bottom, d)};
  }
  constexpr TRect Intersect(const TRect& o) const {
    return {std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom)};
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace vespra::gfx
