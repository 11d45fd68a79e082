/*
 * Turns text into measured lines, split at newlines and, when wrapping is on, at blanks.
 * ForEachChar feeds both LineWidth, which sums advances and stores no characters, and LayOut,
 * which collects the characters first and then cuts them up. IsOneLine and LayOut share the Wraps
 * test, so they agree on when text stays whole.
 */
#include "platform/gfx/TextLayout.h"

namespace vespra::gfx::detail {
namespace {

// A maxWidth of zero or less turns wrapping off even when tfWordWrap is set.
bool Wraps(unsigned flags, int maxWidth) { return (flags & tfWordWrap) != 0 && maxWidth > 0; }

TLaidLine MakeLine(TFaceHandle face, const std::vector<TLaidChar>& chars, std::size_t begin, std::size_t end) {
  TLaidLine line;
  line.Chars.assign(chars.begin() + std::ptrdiff_t(begin), chars.begin() + std::ptrdiff_t(end));
  for (const TLaidChar& ch : line.Chars) line.Width += AdvanceOf(face, ch.Code);
  return line;
}

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool IsOneLine(std::string_view text, unsigned flags, int maxWidth) {
  return !Wraps(flags, maxWidth) && text.find('\n') == std::string_view::npos;
}

int LineWidth(TFaceHandle face, std::string_view text, unsigned flags) {
  int width = 0;
  ForEachChar(text, flags, [&](TLaidChar ch) { width += AdvanceOf(face, ch.Code); });
  return width;
}

std::vector<TLaidLine> LayOut(TFaceHandle face, std::string_view text, unsigned flags, int maxWidth) {
  std::vector<TLaidChar> chars;
  chars.reserve(text.size());
  ForEachChar(text, flags, [&](TLaidChar ch) { chars.push_back(ch); });
  std::vector<TLaidLine> lines;
  const bool wrap = Wraps(flags, maxWidth);
  std::size_t start = 0;
  while (true) {
    std::size_t end = start;
    while (end < chars.size() && chars[end].Code != '\n') ++end;
    if (!wrap) {
      lines.push_back(MakeLine(face, chars, start, end));
    } else {
      // Greedy filling: a line takes words while they fit, the first word always.
      std::size_t lineStart = start;
      while (true) {
        std::size_t pos = lineStart, lineEnd = lineStart;
        int width = 0;
        bool any = false;
        while (pos < end) {
          std::size_t wordStart = pos;
          int blanks = 0;
          while (wordStart < end && IsBlank(chars[wordStart].Code))
            blanks += AdvanceOf(face, chars[wordStart++].Code);
          std::size_t wordEnd = wordStart;
          int word = 0;
          while (wordEnd < end && !IsBlank(chars[wordEnd].Code)) word += AdvanceOf(face, chars[wordEnd++].Code);
          // Blanks are taken only together with what follows them: with maxWidth 50, words of 30
          // and a blank of 5, the second word would make 65, so lineEnd stays after the first word
          // and the blank is in neither line.
          if (any && width + blanks + word > maxWidth) break;
          width += blanks + word;
          pos = lineEnd = wordEnd;
          any = true;
        }
        lines.push_back(MakeLine(face, chars, lineStart, lineEnd));
        while (pos < end && IsBlank(chars[pos].Code)) ++pos;
        if (pos >= end) break;
        lineStart = pos;
      }
    }
    // Tested after a line is added, so empty text gives one empty line and "a\n" gives two, the
    // second empty.
    if (end >= chars.size()) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace vespra::gfx::detail
