#pragma once
// Small text helpers of the class library (code page 1252 text).
#include <string>
#include <string_view>

namespace vespra::vcl {

// The upper-case form of a code page 1252 letter (ASCII and the accented letters); others as they are.
char UpperCp1252(char c);
// Equal ignoring case, as layout names and class names compare.
bool SameText(std::string_view a, std::string_view b);
// A Pascal-style identifier: a letter or "_", then letters, digits or "_".
bool IsIdentifier(std::string_view s);

}  // namespace vespra::vcl
