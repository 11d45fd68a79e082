#pragma once
// Key names as xdotool and X11 keysyms write them ("Tab", "Return", "Prior", "exclam", "a",
// "eacute", "EuroSign", "U20AC"), with the virtual key each one is on the US keyboard, the
// character it types and whether that keyboard types it with Shift. The headless script reads
// chords through this table and the X11 backend maps its keysyms through it, so the two backends
// agree on what a key is and on what a chord types.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vespra::display {

struct TKeyName {
  std::string_view Name;
  std::uint16_t Key = 0;   // virtual key; 0 for a character no key of the US keyboard types
  unsigned char Char = 0;  // the code page 1252 character of the name, 0 for a key that types none
  unsigned Shift = 0;      // ssShift when the US keyboard types Char with Shift ("exclam", "A")
};

// The key of a name (names compare exactly, as keysym names do): every keysym name of a code page
// 1252 character, its "U" + hexadecimal form, and the named keys; nullopt when unknown.
std::optional<TKeyName> FindKeyName(std::string_view name);

// What types `c` on the US keyboard: the main keyboard's key (never the numeric pad's) and Shift
// where its shift level gives it; Key 0 for a character no key gives, with Shift for a capital
// letter as its lower-case pair would have on a national keyboard. nullopt for the control
// characters other than Tab, Return, BackSpace and Escape.
std::optional<TKeyName> KeyOfChar(unsigned char c);

// What a chord types with the US keyboard: with Ctrl the control character (ControlChar), with
// Shift the key's shift level (the capital, for a letter), otherwise the key's own character.
// With Alt the character is still typed; the Char event carries ssAlt, which makes it an
// accelerator press.
unsigned char ChordChar(const TKeyName& key, unsigned shift);

// The control character that Ctrl with a key types, as the US keyboard of Windows gives it, or 0:
// A to Z give 1 to 26 (Shift or not; so Ctrl+M is Enter's 13 and Ctrl+H BackSpace's 8), "[", "\"
// and "]" give 27 to 29, Shift with 6 and "-" gives 30 and 31, Return gives 10 (line feed),
// BackSpace 127, Escape 27 and the space bar a blank. Ctrl with Alt types nothing.
unsigned char ControlChar(std::uint16_t key, unsigned shift);

}  // namespace vespra::display
