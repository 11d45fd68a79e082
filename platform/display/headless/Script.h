#pragma once
// The headless backend's input script, read into steps (HeadlessDisplay.h says what each step
// is and does).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vespra::display {

struct TScriptStep {
  enum class TKind { Type, Key, Click, DblClick, Press, Move, Release, Close, Wait, Shot, Screen };
  TKind Kind;
  std::string Text;        // Type: code page 1252 text; Shot/Screen: file name
  std::uint16_t Key = 0;   // Key: virtual key
  unsigned Shift = 0;      // Key: modifiers
  unsigned char Char = 0;  // Key: the character the chord types, or 0
  int X = 0, Y = 0;        // mouse steps
  std::uint32_t Ms = 0;    // Wait
};

// Parses a script; nullopt and a message naming the bad step ("step 3 'click 1': ...") on error.
std::optional<std::vector<TScriptStep>> ParseScript(std::string_view script, std::string* error);

}  // namespace vespra::display
