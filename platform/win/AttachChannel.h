#pragma once
// How the `vespra` command names the window of another program that the dialog is to stay above
// (its --attach option) to the library it loads: a variable, set only while the library loads,
// whose value "<window>:<process>" names the X window and the process the value is meant for,
// both plain decimal numbers. The library takes the window at load when the process is its own,
// and then removes the variable, so that no child of the host inherits it; a value meant for
// another process (one inherited from whoever started the host) is not the library's to take or
// to remove. It is here, in the layer both stand on, because the command links nothing of the
// display.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace vespra::win {

// The name of the variable.
inline constexpr const char* kAttachWindowVariable = "VESPRA_ATTACH_WINDOW";

// The window a value names when the command attaches the dialog to nothing: its process has no
// window of its own, so the library need not ask the display which window of the process is
// active (two round trips, and the X-Resource library under a window manager).
inline constexpr unsigned long kNoHostWindow = 0;

// The value that names `window` to the library loaded by process `process`.
inline std::string AttachWindowValue(unsigned long window, long process) {
  return std::to_string(window) + ":" + std::to_string(process);
}

// The window a value names (kNoHostWindow among them), when it is meant for process `self`;
// nullopt for anything else (a value for another process, or a text that is not two plain decimal
// numbers).
inline std::optional<unsigned long> AttachedWindowOf(std::string_view value, long self) {
  unsigned long window = 0;
  long process = 0;
  const char* end = value.data() + value.size();
  const std::from_chars_result first = std::from_chars(value.data(), end, window);
  if (first.ec != std::errc() || first.ptr == value.data() || first.ptr == end || *first.ptr != ':')
    return std::nullopt;
  const char* digits = first.ptr + 1;
  if (digits == end || *digits == '-') return std::nullopt;
  const std::from_chars_result second = std::from_chars(digits, end, process);
  if (second.ec != std::errc() || second.ptr != end) return std::nullopt;
  if (process != self) return std::nullopt;
  return window;
}

}  // namespace vespra::win
