#include "platform/vcl/Text.h"

#include <cstdint>
#include <cstring>

#include "platform/win/CodePage.h"

namespace vespra::vcl {

char UpperCp1252(char c) { return static_cast<char>(win::UpperCp1252(static_cast<unsigned char>(c))); }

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
  if (s.empty() || !IsIdentifierStart(s[0])) return false;
  for (char c : s.substr(1))
    if (!IsIdentifierChar(c)) return false;
  return true;
}

}  // namespace vespra::vcl
