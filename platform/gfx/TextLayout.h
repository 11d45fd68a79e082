#pragma once
// Breaking text into lines: what MeasureText reports and PaintText draws come from this one place,
// so a label sized by measuring always fits what is drawn in it.
#include <string_view>
#include <vector>

#include "platform/gfx/FontCache.h"

namespace vespra::gfx::detail {

struct TLaidChar {
  char32_t Code = 0;
  int X = 0;  // pen position from the line's start
  int Advance = 0;
  bool Underline = false;
};

struct TLaidLine {
  std::vector<TLaidChar> Chars;
  int Width = 0;
};

// Lines break at "\n" (a "\r" before it is dropped) and, with tfWordWrap and maxWidth > 0, at
// blanks so that each line fits maxWidth; a word wider than maxWidth keeps a line of its own and
// is cut where it is drawn. Blanks at a wrap are dropped.
std::vector<TLaidLine> LayOut(TFaceHandle face, std::string_view text, unsigned flags, int maxWidth);

}  // namespace vespra::gfx::detail
