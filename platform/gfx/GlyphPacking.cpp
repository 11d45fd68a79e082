#include "platform/gfx/GlyphPacking.h"

#include <algorithm>
#include <cstring>

namespace vespra::gfx::detail {
namespace {

constexpr std::size_t kHeaderSize = 5;
constexpr std::size_t kLongestRun = 256;

// No ink and full ink: the values that come in runs.
bool IsRunValue(std::uint8_t v) { return v == 0 || v == 255; }

bool FitsSigned(int v) { return v >= -128 && v <= 127; }
bool FitsUnsigned(int v) { return v >= 0 && v <= 255; }

}  // namespace

TGlyph CropToInk(const TGlyph& glyph) {
  int left = glyph.Width, right = 0, top = glyph.Height, bottom = 0;
  for (int y = 0; y < glyph.Height; ++y)
    for (int x = 0; x < glyph.Width; ++x)
      if (glyph.Coverage[std::size_t(y) * glyph.Width + x] != 0) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
  TGlyph out;
  out.Advance = glyph.Advance;
  if (left >= right) return out;
  out.Left = glyph.Left + left;
  out.Top = glyph.Top - top;
  out.Width = right - left;
  out.Height = bottom - top;
  out.Coverage.reserve(std::size_t(out.Width) * out.Height);
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* row = glyph.Coverage.data() + std::size_t(y) * glyph.Width;
    out.Coverage.insert(out.Coverage.end(), row + left, row + right);
  }
  return out;
}

bool PackGlyph(const TGlyph& glyph, std::vector<std::uint8_t>* out) {
  const TGlyph tight = CropToInk(glyph);
  if (!FitsSigned(tight.Advance) || !FitsSigned(tight.Left) || !FitsSigned(tight.Top) ||
      !FitsUnsigned(tight.Width) || !FitsUnsigned(tight.Height))
    return false;
  out->push_back(std::uint8_t(std::int8_t(tight.Advance)));
  out->push_back(std::uint8_t(std::int8_t(tight.Left)));
  out->push_back(std::uint8_t(std::int8_t(tight.Top)));
  out->push_back(std::uint8_t(tight.Width));
  out->push_back(std::uint8_t(tight.Height));
  const std::vector<std::uint8_t>& c = tight.Coverage;
  for (std::size_t i = 0; i < c.size();) {
    const std::uint8_t value = c[i];
    if (!IsRunValue(value)) {
      out->push_back(value);
      ++i;
      continue;
    }
    std::size_t run = 1;
    while (i + run < c.size() && c[i + run] == value && run < kLongestRun) ++run;
    out->push_back(value);
    out->push_back(std::uint8_t(run - 1));
    i += run;
  }
  return true;
}

namespace {

// The placement of the glyph packed at `data`, its coverage left empty; false when `size` is
// shorter than the header.
bool ReadHeader(const std::uint8_t* data, std::size_t size, TGlyph* glyph) {
  if (size < kHeaderSize) return false;
  glyph->Advance = std::int8_t(data[0]);
  glyph->Left = std::int8_t(data[1]);
  glyph->Top = std::int8_t(data[2]);
  glyph->Width = data[3];
  glyph->Height = data[4];
  return true;
}

// Calls each(at, count, value) for the runs of the coverage packed after the header: `count`
// pixels of `value` from pixel `at`. False when the bytes end before the glyph's pixels are
// covered, or a run would cover more.
template <class Each>
bool ForEachRun(const std::uint8_t* data, std::size_t size, std::size_t pixels, Each each) {
  std::size_t at = 0, i = kHeaderSize;
  while (at < pixels) {
    if (i >= size) return false;
    const std::uint8_t token = data[i++];
    std::size_t run = 1;
    if (IsRunValue(token)) {
      if (i >= size) return false;
      run = std::size_t(data[i++]) + 1;
      if (at + run > pixels) return false;
    }
    each(at, run, token);
    at += run;
  }
  return true;
}

}  // namespace

std::optional<TGlyph> UnpackGlyph(const std::uint8_t* data, std::size_t size) {
  TGlyph glyph;
  if (!ReadHeader(data, size, &glyph)) return std::nullopt;
  const std::size_t pixels = std::size_t(glyph.Width) * glyph.Height;
  // The coverage is made whole and blank at once and written in place: runs without ink, most of
  // a glyph, are then there already, and every glyph a dialog draws is unpacked at its first paint.
  glyph.Coverage.assign(pixels, 0);
  std::uint8_t* coverage = glyph.Coverage.data();
  const bool whole = ForEachRun(data, size, pixels, [&](std::size_t at, std::size_t count, std::uint8_t value) {
    if (count == 1) coverage[at] = value;
    else if (value != 0) std::memset(coverage + at, value, count);
  });
  if (!whole) return std::nullopt;
  return glyph;
}

std::optional<int> PackedAdvance(const std::uint8_t* data, std::size_t size) {
  TGlyph glyph;
  if (!ReadHeader(data, size, &glyph)) return std::nullopt;
  return glyph.Advance;
}

}  // namespace vespra::gfx::detail
