/*
 * Turns the text form of a picture into two arrays of equal size, one of colours and one of drawn
 * marks, stored row by row from the top. A letter table built at compile time gives a character's
 * colour and mark in one look-up. FromText checks the header before it allocates and each row's
 * length before it writes, so it can fill the arrays through plain pointers; SetPixel checks its
 * coordinates instead. Slice copies a range of columns, marks included.
 */
#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <charconv>

#include "platform/gfx/Palette.h"
#include "platform/win/Trim.h"

namespace vespra::gfx {
namespace {

struct TPaletteEntry {
  char Letter;
  TRgb Color;
};

// The standard 16-colour palette, by the letters of the text form.
constexpr TPaletteEntry kPalette[] = {
    {'k', palette::Black}, {'r', palette::Maroon}, {'g', palette::Green},   {'y', palette::Olive},
    {'b', palette::Navy},  {'m', palette::Purple}, {'c', palette::Teal},    {'.', palette::Silver},
    {'d', palette::Gray},  {'R', palette::Red},    {'G', palette::Lime},    {'Y', palette::Yellow},
    {'B', palette::Blue},  {'M', palette::Fuchsia}, {'C', palette::Aqua},   {'w', palette::White},
};

// Each letter's pixel, looked up by the letter's byte: the colour in the low three bytes, and in
// the top byte 1 for a drawn pixel and 2 for the transparent '_' (whose colour is 0). A byte that
// names no colour has 0.
struct TLetterTable {
  std::uint32_t Entry[256] = {};
};

constexpr TLetterTable MakeLetterTable() {
  TLetterTable t;
  // The mark in the top byte keeps black apart from an unknown letter: 'k' gives 0x01000000, while
  // a byte that names nothing stays 0.
  for (const TPaletteEntry& e : kPalette) t.Entry[static_cast<unsigned char>(e.Letter)] = 0x01000000u | e.Color;
  t.Entry[static_cast<unsigned char>('_')] = 0x02000000u;
  return t;
}

constexpr TLetterTable kLetters = MakeLetterTable();

// No picture of the dialogs comes near this; the limit keeps a bad header from allocating wildly.
constexpr int kMaxSide = 4096;

bool Fail(std::string* error, int line, const std::string& why) {
  if (error) *error = "line " + std::to_string(line) + ": " + why;
  return false;
}

// The whole string must be the number: "20x" stops at the x and fails, as do an empty string, a
// leading '+' and a value too large for int. A minus sign is accepted, so the caller has to check
// the range.
bool ParseInt(std::string_view s, int* out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

TBitmap::TBitmap(int width, int height)
    : Width_(std::max(width, 0)), Height_(std::max(height, 0)) {
  // One empty side empties both, so a 5 by 0 picture compares equal to a default one.
  if (Width_ == 0 || Height_ == 0) Width_ = Height_ = 0;
  Pixels_.assign(std::size_t(Width_) * Height_, 0);
  // A new picture is drawn everywhere, in colour 0, until pixels are set.
  Mask_.assign(std::size_t(Width_) * Height_, 1);
}

void TBitmap::SetPixel(int x, int y, TRgb c, bool opaque) {
  if (x < 0 || y < 0 || x >= Width_ || y >= Height_) return;
  std::size_t i = std::size_t(y) * Width_ + x;
  Pixels_[i] = c & 0xFFFFFFu;
  Mask_[i] = opaque ? 1 : 0;
}

TBitmap TBitmap::Slice(int x, int width) const {
  int left = std::clamp(x, 0, Width_);
  // The range is cut to the picture, not shifted: at width 40, Slice(30, 20) gives columns 30 to
  // 39 and Slice(-5, 20) gives 0 to 14. With left as the lower bound, a range wholly outside gives
  // an empty picture, never a negative width.
  int right = std::clamp(x + std::max(width, 0), left, Width_);
  TBitmap out(right - left, Height_);
  for (int y = 0; y < out.Height_; ++y)
    for (int i = 0; i < out.Width_; ++i) {
      std::size_t from = std::size_t(y) * Width_ + left + i, to = std::size_t(y) * out.Width_ + i;
      out.Pixels_[to] = Pixels_[from];
      out.Mask_[to] = Mask_[from];
    }
  return out;
}

std::optional<TBitmap> TBitmap::FromText(std::string_view text, std::string* error) {
  int width = 0, height = 0, lineNo = 0, row = 0;
  bool header = false;
  TBitmap out;
  // The loop goes on after the text has run out while rows are still owed, so that a short picture
  // is reported rather than returned half filled.
  while (!text.empty() || (header && row < height)) {
    if (text.empty()) {
      Fail(error, lineNo + 1, "picture ends after " + std::to_string(row) + " of " + std::to_string(height) + " rows");
      return std::nullopt;
    }
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Comments may also stand between rows. They count as lines for the messages but not as rows,
    // and no row is lost to this, since '#' names no colour.
    if (!line.empty() && line.front() == '#') continue;
    if (!header) {
      std::string_view t = win::Trim(line);
      if (t.empty()) continue;
      if (t.substr(0, 8) != "picture ") {
        Fail(error, lineNo, "expected \"picture <width> <height>\"");
        return std::nullopt;
      }
      t = win::Trim(t.substr(8));
      std::size_t sp = t.find(' ');
      // The split is at the first blank, so in "20 20 5" the second part is "20 5", which ParseInt
      // refuses.
      if (sp == std::string_view::npos || !ParseInt(win::Trim(t.substr(0, sp)), &width) ||
          !ParseInt(win::Trim(t.substr(sp + 1)), &height)) {
        Fail(error, lineNo, "expected \"picture <width> <height>\"");
        return std::nullopt;
      }
      if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Fail(error, lineNo, "picture size must be 1.." + std::to_string(kMaxSide) + " on each side");
        return std::nullopt;
      }
      out = TBitmap(width, height);
      header = true;
      continue;
    }
    if (row == height) {
      // Trailing blank lines are harmless; anything else is a picture of the wrong size.
      if (win::Trim(line).empty()) continue;
      Fail(error, lineNo, "more than " + std::to_string(height) + " rows");
      return std::nullopt;
    }
    // Rows are not trimmed: a trailing blank makes a row too long, and a blank line between rows
    // counts as 0 pixels.
    if (int(line.size()) != width) {
      Fail(error, lineNo, "row has " + std::to_string(line.size()) + " pixels, expected " + std::to_string(width));
      return std::nullopt;
    }
    const std::size_t at = std::size_t(row) * std::size_t(width);
    TRgb* pixels = out.Pixels_.data() + at;
    unsigned char* mask = out.Mask_.data() + at;
    for (int x = 0; x < width; ++x) {
      const char ch = line[std::size_t(x)];
      const std::uint32_t entry = kLetters.Entry[static_cast<unsigned char>(ch)];
      if (entry == 0) {
        // A character outside printable ASCII is shown by its byte, so 0xE9 reads \xE9 in the
        // message.
        std::string shown = (unsigned char)ch >= 0x20 && (unsigned char)ch < 0x7F ? std::string(1, ch) : "\\x" + [ch] {
          const char* hex = "0123456789ABCDEF";
          return std::string{hex[(unsigned char)ch >> 4], hex[(unsigned char)ch & 15]};
        }();
        Fail(error, lineNo, "unknown colour '" + shown + "' at column " + std::to_string(x + 1));
        return std::nullopt;
      }
      pixels[x] = entry & 0xFFFFFFu;
      // The low bit of the mark is the mask value: 1 for a colour stays 1, 2 for '_' becomes 0.
      mask[x] = static_cast<unsigned char>((entry >> 24) & 1);
    }
    ++row;
  }
  if (!header) {
    Fail(error, lineNo, "no \"picture <width> <height>\" line");
    return std::nullopt;
  }
  return out;
}

}  // namespace vespra::gfx
