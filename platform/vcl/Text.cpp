#include "platform/vcl/Text.h"

namespace vespra::vcl {

char UpperCp1252(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return char(u - 32);
  // à..þ map to À..Þ, except the division sign; š, œ, ž and ÿ have their own capitals.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return char(u - 32);
  if (u == 0x9A) return char(0x8A);
  if (u == 0x9C) return char(0x8C);
  if (u == 0x9E) return char(0x8E);
  if (u == 0xFF) return char(0x9F);
  return c;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperCp1252(a[i]) != UpperCp1252(b[i])) return false;
  return true;
}

bool IsIdentifier(std::string_view s) {
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    bool digit = c >= '0' && c <= '9';
    if (!(letter || (i > 0 && digit))) return false;
  }
  return true;
}

}  // namespace vespra::vcl
