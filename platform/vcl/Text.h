#pragma once
// Small text helpers of the class library (code page 1252 text).
#include <array>
#include <string>
#include <string_view>

namespace vespra::vcl {

// The upper-case form of a code page 1252 letter (ASCII and the accented letters); others as they are.
char UpperCp1252(char c);
// Equal ignoring case, as layout names and class names compare.
bool SameText(std::string_view a, std::string_view b);

namespace detail {
// What an identifier's characters may be: the first a letter or "_", the rest also digits. ASCII
// only, in every locale.
enum : unsigned char { kIdentifierStart = 1, kIdentifierFollow = 2 };
inline constexpr auto kIdentifierChars = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    table[std::size_t(c)] =
        static_cast<unsigned char>((letter ? kIdentifierStart | kIdentifierFollow : 0) | (digit ? kIdentifierFollow : 0));
  }
  return table;
}();
}  // namespace detail

// A character that may begin an identifier (a letter or "_"), and one that may follow (also a digit).
inline bool IsIdentifierStart(char c) {
  return (detail::kIdentifierChars[static_cast<unsigned char>(c)] & detail::kIdentifierStart) != 0;
}
inline bool IsIdentifierChar(char c) {
  return (detail::kIdentifierChars[static_cast<unsigned char>(c)] & detail::kIdentifierFollow) != 0;
}
// A Pascal-style identifier: a letter or "_", then letters, digits or "_".
bool IsIdentifier(std::string_view s);

}  // namespace vespra::vcl
