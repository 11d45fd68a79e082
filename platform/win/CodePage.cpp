/*
 * Converts text between code page 1252 and UTF-8 by way of Unicode code points, and changes the
 * case of single code page bytes. Both directions use the kHigh table, read by index one way and
 * searched the other. Validation and conversion from UTF-8 share DecodeUtf8, whose length of 0
 * marks a bad sequence; each caller decides what to do then.
 */
#include "platform/win/CodePage.h"

#include <array>

namespace vespra::win {
namespace {

// 0x80..0x9F are the only bytes that differ from Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not valid
// (overlong forms, surrogates and values past U+10FFFF are not valid).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& out) {
  // The caller must pass an i below text.size(), as the first byte is read without a check.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char c = b(0);
  if (c < 0x80) {
    out = c;
    return 1;
  }
  std::size_t len;
  char32_t cp;
  if ((c & 0xE0) == 0xC0) {
    len = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    cp = c & 0x07;
  } else {
    // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot begin a sequence.
    return 0;
  }
  if (i + len > text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  // The smallest code point for each length, indexed by len. C0 80 decodes to 0, below the 0x80
  // that two bytes need, and is refused as overlong.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return len;
}

// The code point is not checked here, so it must be at most 0x10FFFF. 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char c) {
  return (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : char32_t(c);
}

std::optional<unsigned char> UnicodeToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  // Code points 0x80 to 0x9F come here too: 0x81 is in the table and maps to itself, while 0x80 is
  // not and gives nullopt.
  for (std::size_t k = 0; k < kHigh.size(); ++k)
    if (kHigh[k] == c) return static_cast<unsigned char>(0x80 + k);
  return std::nullopt;
}

namespace {
// The letters whose pairs are not 0x20 apart: small, capital.
constexpr std::array<std::array<unsigned char, 2>, 4> kOtherPairs = {{{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}}};
}  // namespace

unsigned char UpperCp1252(unsigned char c) {
  // a..z, and à..þ without the division sign, are 0x20 above their capitals.
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<unsigned char>(c - 0x20);
  for (const auto& pair : kOtherPairs)
    if (pair[0] == c) return pair[1];
  // Bytes without a capital in the code page, such as 0xDF, come back unchanged.
  return c;
}

unsigned char LowerCp1252(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 0x20);
  for (const auto& pair : kOtherPairs)
    if (pair[1] == c) return pair[0];
  return c;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    const std::size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view text, bool* exact) {
  std::string out;
  out.reserve(text.size());
  bool all = true;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    std::size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) {
      // Only one byte is skipped, so that decoding can resume at the next valid character. A
      // cut-off E2 82 therefore gives two question marks, while a valid character outside the code
      // page gives one.
      out += '?';
      all = false;
      i += 1;
      continue;
    }
    i += len;
    if (auto b = UnicodeToCp1252(cp)) {
      out += static_cast<char>(*b);
    } else {
      out += '?';
      all = false;
    }
  }
  // A "?" that was already in the text leaves this true, so the flag tells it from a replacement;
  // empty text counts as exact.
  if (exact) *exact = all;
  return out;
}

}  // namespace vespra::win
