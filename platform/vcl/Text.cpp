#include "platform/vcl/Text.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/win/CodePage.h"

namespace vespra::vcl {

char UpperCp1252(char c) { return static_cast<char>(win::UpperCp1252(static_cast<unsigned char>(c))); }

namespace {

// What an identifier's characters may be: the first a letter or "_", the rest also digits.
enum : unsigned char { kStart = 1, kFollow = 2 };
constexpr auto kIdentifierChars = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    table[std::size_t(c)] = static_cast<unsigned char>((letter ? kStart | kFollow : 0) | (digit ? kFollow : 0));
  }
  return table;
}();

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Equal bytes need no case folding; names are mostly compared with names spelt alike, so
  // whole words of equal bytes are passed first.
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= a.size(); i += sizeof(std::uint64_t)) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, sizeof x);
    std::memcpy(&y, b.data() + i, sizeof y);
    if (x != y) break;
  }
  for (; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    // Two ASCII characters are equal ignoring case only as the two cases of a letter.
    if ((x | y) < 0x80) {
      const unsigned char small = x | 0x20;
      if ((x ^ y) != 0x20 || small < 'a' || small > 'z') return false;
    } else if (UpperCp1252(char(x)) != UpperCp1252(char(y))) {
      return false;
    }
  }
  return true;
}

bool IsIdentifier(std::string_view s) {
  if (s.empty() || !(kIdentifierChars[static_cast<unsigned char>(s[0])] & kStart)) return false;
  for (char c : s.substr(1))
    if (!(kIdentifierChars[static_cast<unsigned char>(c)] & kFollow)) return false;
  return true;
}

}  // namespace vespra::vcl
