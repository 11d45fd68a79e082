#pragma once
// The blanks around a piece of text, which every reader of the settings file, stored layouts,
// text pictures and headless scripts drops.
#include <string_view>

namespace vespra::win {

// Spaces, tabs, line breaks, vertical tabs and form feeds.
inline constexpr std::string_view kBlanks = " \t\r\n\v\f";

// `text` without the blanks at either end.
inline std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace vespra::win
