#pragma once
// Key names as xdotool and X11 keysyms write them ("Tab", "Return", "Prior", "plus", "a"), with
// the virtual key each one is and the character it types. The headless script reads chords
// through this table and the X11 backend maps its keysyms through it, so the two backends agree
// on what a key is.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vespra::display {

struct TKeyName {
  std::string_view Name;
  std::uint16_t Key = 0;    // virtual key, 0 when the key has none
  unsigned char Char = 0;   // what the key types without modifiers, 0 when nothing
};

// The key of a name (names compare exactly, as keysym names do); nullopt when unknown.
std::optional<TKeyName> FindKeyName(std::string_view name);

// The virtual key of the main keyboard's key that types `c` (letters and digits, the blank,
// + = - / . , and Tab, Return, BackSpace, Escape); 0 for a character that no key of its own types.
std::uint16_t KeyOfChar(unsigned char c);

// What a chord types, from what its key types alone and the modifiers held: nothing with Ctrl,
// an upper-case letter with Shift, otherwise the key's own character. With Alt the character is
// still typed; the Char event carries ssAlt, which makes it an accelerator press.
unsigned char ChordChar(unsigned char plainChar, unsigned shift);

}  // namespace vespra::display
