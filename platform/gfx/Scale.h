#pragma once
// How layout units become device pixels. Layouts, controls, events and hit tests work in layout
// units (the 96-dpi pixels the stored layouts were made in); pictures and windows are device
// pixels. A scale is a whole number of quarters from 1 to 4.
//
// Edges are scaled, not sizes: a layout coordinate x lands on the device coordinate
// round(x * scale), halves upwards, so two controls that meet in layout units meet in device
// pixels, and a one-unit overlap or line is exactly the device pixels between the two scaled
// edges (two at 2x; one or two, by position, at 1.5x). Every device pixel lies in exactly one
// layout unit, which is what Layout() gives back: Layout(Device(x)) == x.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/gfx/Geometry.h"

namespace vespra::gfx {

class TScale {
 public:
  static constexpr int kMinQuarters = 4, kMaxQuarters = 16;

  constexpr TScale() = default;  // 1
  // A scale of `quarters` quarters, or nullopt outside 1 to 4.
  static constexpr std::optional<TScale> FromQuarters(int quarters) {
    if (quarters < kMinQuarters || quarters > kMaxQuarters) return std::nullopt;
    TScale s;
    s.Quarters_ = quarters;
    return s;
  }
  // A factor such as a screen's dpi / 96, rounded to the nearest quarter (halves upwards) and
  // held to 1 to 4; a factor that is not a number gives 1.
  static constexpr TScale Nearest(double factor) {
    if (!(factor >= 1)) return {};
    if (factor > 4) factor = 4;
    return *FromQuarters(int(factor * 4 + 0.5));
  }
  // A decimal number from 1 to 4 as the user writes it ("2", "1.5", "1.25"; the point is always
  // a point, whatever the locale), rounded to a quarter; nullopt for anything else.
  static constexpr std::optional<TScale> Parse(std::string_view text) {
    // Tenths of a millionth are more than any quarter needs; longer fractions are read no further.
    std::int64_t whole = 0, fraction = 0, unit = 1;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      whole = whole * 10 + (text[i] - '0');
      if (whole > 4) return std::nullopt;
    }
    if (i == 0) return std::nullopt;
    if (i < text.size() && text[i] == '.') {
      ++i;
      const std::size_t digits = i;
      for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (unit < 10000000) {
          fraction = fraction * 10 + (text[i] - '0');
          unit *= 10;
        }
      if (i == digits) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    const std::int64_t scaled = whole * unit + fraction;  // the value times unit
    if (scaled < unit || scaled > 4 * unit) return std::nullopt;
    return FromQuarters(int((scaled * 8 + unit) / (2 * unit)));
  }

  constexpr int Quarters() const { return Quarters_; }
  constexpr double Factor() const { return Quarters_ / 4.0; }
  constexpr bool IsOne() const { return Quarters_ == 4; }

  // The device coordinate of a layout edge: round(x * scale), halves upwards. Also the device
  // height of a font of `x` pixels, so that text is rasterised at the scaled size.
  // Held within the range of an int, which no picture comes near.
  constexpr int Device(int x) const {
    if (Quarters_ == 4) return x;  // the common case, on every edge a dialog paints
    const std::int64_t d = FloorDiv(std::int64_t(x) * Quarters_ * 2 + 4, 8);
    return int(d < kIntMin ? kIntMin : d > kIntMax ? kIntMax : d);
  }
  constexpr TPoint Device(TPoint p) const { return {Device(p.X), Device(p.Y)}; }
  constexpr TRect Device(const TRect& r) const {
    return {Device(r.Left), Device(r.Top), Device(r.Right), Device(r.Bottom)};
  }
  // The device size of something whose edges are at 0 and at the size: a window's client area,
  // a picture.
  constexpr TSize Device(TSize s) const { return {Device(s.Width), Device(s.Height)}; }

  // The layout unit a device pixel lies in: the x with Device(x) <= d < Device(x + 1).
  constexpr int Layout(int d) const { return int(FloorDiv(std::int64_t(d) * 4 + 1, Quarters_)); }
  constexpr TPoint Layout(TPoint p) const { return {Layout(p.X), Layout(p.Y)}; }
  // The whole layout units a device size holds (a screen's size in layout units).
  constexpr TSize Layout(TSize s) const { return {Layout(s.Width), Layout(s.Height)}; }

  friend constexpr bool operator==(TScale, TScale) = default;

 private:
  static constexpr std::int64_t kIntMin = -2147483647 - 1, kIntMax = 2147483647;
  static constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
  }
  int Quarters_ = 4;
};

}  // namespace vespra::gfx
