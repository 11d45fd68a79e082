#pragma once
// The single-byte texts of the dialogs were length-prefixed strings of at most 255 characters:
// captions, hints, messages, the date text and the buffer a host passes in. Longer texts are cut.
#include <cstddef>
#include <string>
#include <string_view>

namespace vespra::win {

inline constexpr std::size_t kShortStringLength = 255;

// The first 255 characters of `text`.
inline std::string ToShortString(std::string_view text) {
  return std::string(text.substr(0, kShortStringLength));
}

}  // namespace vespra::win
