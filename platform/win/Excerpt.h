#pragma once
// A value from outside (an environment variable, a file name, a script step) as a message shows
// it. Messages are for a person to read on one line, and the value may be a megabyte of anything:
// every message that repeats such a value shows it through Excerpt.
#include <cstddef>
#include <string>
#include <string_view>

namespace vespra::win {

// About one line's worth of a value.
inline constexpr std::size_t kExcerptLength = 80;

// `text` when it has at most `most` bytes; else its first bytes up to a UTF-8 character boundary
// at or before `most`, followed by "...". Control characters (which would break the line, or
// steer a terminal) are shown as "?".
inline std::string Excerpt(std::string_view text, std::size_t most = kExcerptLength) {
  const bool cut = text.size() > most;
  if (cut) {
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text = text.substr(0, end);
  }
  std::string shown;
  shown.reserve(text.size() + 3);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  if (cut) shown += "...";
  return shown;
}

}  // namespace vespra::win
