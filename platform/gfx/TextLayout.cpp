#include "platform/gfx/TextLayout.h"

#include "platform/win/CodePage.h"

namespace vespra::gfx::detail {
namespace {

struct TChar {
  char32_t Code;
  bool Underline;
};

// Applies the "&" convention and converts the code page 1252 bytes to characters.
std::vector<TChar> Decode(std::string_view text, bool prefix) {
  std::vector<TChar> out;
  out.reserve(text.size());
  bool underlineNext = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (prefix && c == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out.push_back({U'&', underlineNext});
        underlineNext = false;
        ++i;
      } else {
        // A lone "&" marks the next character; at the very end it marks nothing and is not drawn.
        underlineNext = true;
      }
      continue;
    }
    if (c == '\r') continue;
    out.push_back({win::Cp1252ToUnicode(c), underlineNext && c != '\n'});
    underlineNext = false;
  }
  return out;
}

TLaidLine MakeLine(TFaceHandle face, const std::vector<TChar>& chars, std::size_t begin, std::size_t end) {
  TLaidLine line;
  // One allocation for the line, not one for each doubling: a dialog lays out some sixty texts
  // before its first frame.
  line.Chars.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) {
    int advance = GlyphOf(face, chars[i].Code).Advance;
    line.Chars.push_back({chars[i].Code, line.Width, advance, chars[i].Underline});
    line.Width += advance;
  }
  return line;
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

std::vector<TLaidLine> LayOut(TFaceHandle face, std::string_view text, unsigned flags, int maxWidth) {
  std::vector<TChar> chars = Decode(text, (flags & tfPrefix) != 0);
  std::vector<TLaidLine> lines;
  bool wrap = (flags & tfWordWrap) != 0 && maxWidth > 0;
  std::size_t start = 0;
  while (true) {
    std::size_t end = start;
    while (end < chars.size() && chars[end].Code != U'\n') ++end;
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
            blanks += GlyphOf(face, chars[wordStart++].Code).Advance;
          std::size_t wordEnd = wordStart;
          int word = 0;
          while (wordEnd < end && !IsBlank(chars[wordEnd].Code)) word += GlyphOf(face, chars[wordEnd++].Code).Advance;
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
    if (end >= chars.size()) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace vespra::gfx::detail
