#include "platform/vcl/Text.h"

#include "platform/win/CodePage.h"

namespace vespra::vcl {

char UpperCp1252(char c) { return static_cast<char>(win::UpperCp1252(static_cast<unsigned char>(c))); }

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Equal bytes need no case folding; names are mostly compared with names spelt alike.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && UpperCp1252(a[i]) != UpperCp1252(b[i])) return false;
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
