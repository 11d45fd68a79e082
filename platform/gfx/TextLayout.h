#pragma once
// Breaking text into lines: what MeasureText reports and PaintText draws come from this one place,
// so a label sized by measuring always fits what is drawn in it.
#include <string_view>
#include <vector>

#include "platform/gfx/FontCache.h"

namespace vespra::gfx::detail {

// A character as text draws it: its code page 1252 byte, and whether "&" underlines it.
struct TLaidChar {
  unsigned char Code = 0;
  bool Underline = false;
};

struct TLaidLine {
  std::vector<TLaidChar> Chars;
  int Width = 0;
};

// Calls each(TLaidChar) for the characters of `text` in order, with the "&" convention applied
// when `flags` has tfPrefix: "&&" is one "&", a lone "&" underlines the next character (at the very
// end it marks nothing and is not drawn). A "\r" is dropped.
template <class Each>
void ForEachChar(std::string_view text, unsigned flags, Each each) {
  const bool prefix = (flags & tfPrefix) != 0;
  bool underlineNext = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (prefix && c == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        each(TLaidChar{'&', underlineNext});
        underlineNext = false;
        ++i;
      } else {
        underlineNext = true;
      }
      continue;
    }
    if (c == '\r') continue;
    each(TLaidChar{c, underlineNext && c != '\n'});
    underlineNext = false;
  }
}

// True when the text is laid out as one line of all its characters: it holds no "\n" and no
// wrapping is asked for. Such a line needs no layout of its own: ForEachChar gives its characters
// and LineWidth its width, and nothing is allocated for it.
bool IsOneLine(std::string_view text, unsigned flags, int maxWidth);
int LineWidth(TFaceHandle face, std::string_view text, unsigned flags);

// Lines break at "\n" (a "\r" before it is dropped) and, with tfWordWrap and maxWidth > 0, at
// blanks so that each line fits maxWidth; a word wider than maxWidth keeps a line of its own and
// is cut where it is drawn. Blanks at a wrap are dropped.
std::vector<TLaidLine> LayOut(TFaceHandle face, std::string_view text, unsigned flags, int maxWidth);

}  // namespace vespra::gfx::detail
