#pragma once
// The blanks around a piece of text, which every reader of the settings file, stored layouts,
// text pictures and headless scripts drops.
#include <string_view>

namespace vespra::win {

// Spaces, tabs, line breaks, vertical tabs and form feeds.
inline constexpr std::string_view kBlanks = " \t\r\n\v\f";

// One of kBlanks: space, or the controls from tab to carriage return.
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// `text` without the blanks at either end. A loop of its own: the library's find_first_not_of
// looks each character up in the set with a call.
inline std::string_view Trim(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace vespra::win
