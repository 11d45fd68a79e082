/*
 * Translates between keysym names, code page 1252 characters and virtual keys, and works out the
 * character a chord produces. FindKeyName starts from a name and KeyOfChar from a character;
 * character names and printable characters both end in CharacterKey, so the two agree on key and
 * Shift. ChordChar takes such a key with the modifiers held and hands Ctrl chords to ControlChar.
 * The tables are constant and searched from the front, so their order decides which entry wins
 * where a value occurs twice.
 */
#include "platform/display/KeyNames.h"

#include <array>
#include <charconv>

#include "platform/display/Display.h"
#include "platform/win/CodePage.h"

namespace vespra::display {
namespace {

// The keys that are not a character of their own, and the numeric pad's, whose characters the
// main keyboard types with other keys. Letters, digits and the other characters come below.
constexpr std::array kNamedKeys = {
    TKeyName{"Tab", vk::Tab, 9},          TKeyName{"ISO_Left_Tab", vk::Tab, 9},
    TKeyName{"Return", vk::Return, 13},   TKeyName{"KP_Enter", vk::Return, 13},
    TKeyName{"Escape", vk::Escape, 27},   TKeyName{"BackSpace", vk::Back, 8},
    TKeyName{"KP_Add", vk::Add, '+'},     TKeyName{"KP_Subtract", vk::Subtract, '-'},
    TKeyName{"KP_Multiply", vk::Multiply, '*'}, TKeyName{"KP_Divide", vk::Divide, '/'},
    TKeyName{"KP_Decimal", vk::Decimal, '.'},
    TKeyName{"Left", vk::Left, 0},        TKeyName{"Right", vk::Right, 0},
    TKeyName{"Up", vk::Up, 0},            TKeyName{"Down", vk::Down, 0},
    TKeyName{"Home", vk::Home, 0},        TKeyName{"End", vk::End, 0},
    TKeyName{"Prior", vk::Prior, 0},      TKeyName{"Next", vk::Next, 0},
    TKeyName{"Page_Up", vk::Prior, 0},    TKeyName{"Page_Down", vk::Next, 0},
    TKeyName{"KP_Left", vk::Left, 0},     TKeyName{"KP_Right", vk::Right, 0},
    TKeyName{"KP_Up", vk::Up, 0},         TKeyName{"KP_Down", vk::Down, 0},
    TKeyName{"KP_Home", vk::Home, 0},     TKeyName{"KP_End", vk::End, 0},
    TKeyName{"KP_Prior", vk::Prior, 0},   TKeyName{"KP_Next", vk::Next, 0},
    TKeyName{"Insert", vk::Insert, 0},    TKeyName{"Delete", vk::Delete, 0},
    TKeyName{"KP_Insert", vk::Insert, 0}, TKeyName{"KP_Delete", vk::Delete, 0},
    TKeyName{"Shift_L", vk::Shift, 0},    TKeyName{"Shift_R", vk::Shift, 0},
    TKeyName{"Control_L", vk::Control, 0}, TKeyName{"Control_R", vk::Control, 0},
    TKeyName{"Alt_L", vk::Menu, 0},       TKeyName{"Alt_R", vk::Menu, 0},
    TKeyName{"Meta_L", vk::Menu, 0},      TKeyName{"Meta_R", vk::Menu, 0},
};

struct TCharacterName {
  std::string_view Name;
  // The code page 1252 byte, not the Unicode value: EuroSign is 0x80 here but U+20AC in Unicode.
  // Where two names share a byte, KeyOfChar reports the one listed first, so 0x27 comes back as
  // "apostrophe" and not "quoteright".
  unsigned char Char;
};

// Every keysym name of a code page 1252 character but the letters' and digits' (which are the
// characters themselves), old spellings included, since xdotool takes them all.
constexpr TCharacterName kCharacterNames[] = {
    {"space", 0x20}, {"exclam", 0x21}, {"quotedbl", 0x22}, {"numbersign", 0x23}, {"dollar", 0x24},
    {"percent", 0x25}, {"ampersand", 0x26}, {"apostrophe", 0x27}, {"quoteright", 0x27},
    {"parenleft", 0x28}, {"parenright", 0x29}, {"asterisk", 0x2A}, {"plus", 0x2B}, {"comma", 0x2C},
    {"minus", 0x2D}, {"period", 0x2E}, {"decimalpoint", 0x2E}, {"slash", 0x2F}, {"colon", 0x3A},
    {"semicolon", 0x3B}, {"less", 0x3C}, {"leftcaret", 0x3C}, {"equal", 0x3D}, {"greater", 0x3E},
    {"rightcaret", 0x3E}, {"question", 0x3F}, {"at", 0x40}, {"bracketleft", 0x5B},
    {"backslash", 0x5C}, {"bracketright", 0x5D}, {"asciicircum", 0x5E}, {"underscore", 0x5F},
    {"underbar", 0x5F}, {"grave", 0x60}, {"quoteleft", 0x60}, {"braceleft", 0x7B}, {"bar", 0x7C},
    {"braceright", 0x7D}, {"asciitilde", 0x7E}, {"EuroSign", 0x80}, {"singlelowquotemark", 0x82},
    {"function", 0x83}, {"doublelowquotemark", 0x84}, {"ellipsis", 0x85}, {"dagger", 0x86},
    {"doubledagger", 0x87}, {"permille", 0x89}, {"Scaron", 0x8A}, {"OE", 0x8C}, {"Zcaron", 0x8E},
    {"leftsinglequotemark", 0x91}, {"rightsinglequotemark", 0x92}, {"leftdoublequotemark", 0x93},
    {"rightdoublequotemark", 0x94}, {"enfilledcircbullet", 0x95}, {"endash", 0x96},
    {"emdash", 0x97}, {"trademark", 0x99}, {"scaron", 0x9A}, {"oe", 0x9C}, {"zcaron", 0x9E},
    {"Ydiaeresis", 0x9F}, {"nobreakspace", 0xA0}, {"exclamdown", 0xA1}, {"cent", 0xA2},
    {"sterling", 0xA3}, {"currency", 0xA4}, {"yen", 0xA5}, {"brokenbar", 0xA6}, {"section", 0xA7},
    {"diaeresis", 0xA8}, {"copyright", 0xA9}, {"ordfeminine", 0xAA}, {"guillemotleft", 0xAB},
    {"notsign", 0xAC}, {"hyphen", 0xAD}, {"registered", 0xAE}, {"macron", 0xAF}, {"overbar", 0xAF},
    {"degree", 0xB0}, {"plusminus", 0xB1}, {"twosuperior", 0xB2}, {"threesuperior", 0xB3},
    {"acute", 0xB4}, {"mu", 0xB5}, {"paragraph", 0xB6}, {"periodcentered", 0xB7},
    {"cedilla", 0xB8}, {"onesuperior", 0xB9}, {"masculine", 0xBA}, {"guillemotright", 0xBB},
    {"onequarter", 0xBC}, {"onehalf", 0xBD}, {"threequarters", 0xBE}, {"questiondown", 0xBF},
    {"Agrave", 0xC0}, {"Aacute", 0xC1}, {"Acircumflex", 0xC2}, {"Atilde", 0xC3},
    {"Adiaeresis", 0xC4}, {"Aring", 0xC5}, {"AE", 0xC6}, {"Ccedilla", 0xC7}, {"Egrave", 0xC8},
    {"Eacute", 0xC9}, {"Ecircumflex", 0xCA}, {"Ediaeresis", 0xCB}, {"Igrave", 0xCC},
    {"Iacute", 0xCD}, {"Icircumflex", 0xCE}, {"Idiaeresis", 0xCF}, {"ETH", 0xD0}, {"Eth", 0xD0},
    {"Ntilde", 0xD1}, {"Ograve", 0xD2}, {"Oacute", 0xD3}, {"Ocircumflex", 0xD4}, {"Otilde", 0xD5},
    {"Odiaeresis", 0xD6}, {"multiply", 0xD7}, {"Oslash", 0xD8}, {"Ooblique", 0xD8},
    {"Ugrave", 0xD9}, {"Uacute", 0xDA}, {"Ucircumflex", 0xDB}, {"Udiaeresis", 0xDC},
    {"Yacute", 0xDD}, {"THORN", 0xDE}, {"Thorn", 0xDE}, {"ssharp", 0xDF}, {"agrave", 0xE0},
    {"aacute", 0xE1}, {"acircumflex", 0xE2}, {"atilde", 0xE3}, {"adiaeresis", 0xE4},
    {"aring", 0xE5}, {"ae", 0xE6}, {"ccedilla", 0xE7}, {"egrave", 0xE8}, {"eacute", 0xE9},
    {"ecircumflex", 0xEA}, {"ediaeresis", 0xEB}, {"igrave", 0xEC}, {"iacute", 0xED},
    {"icircumflex", 0xEE}, {"idiaeresis", 0xEF}, {"eth", 0xF0}, {"ntilde", 0xF1}, {"ograve", 0xF2},
    {"oacute", 0xF3}, {"ocircumflex", 0xF4}, {"otilde", 0xF5}, {"odiaeresis", 0xF6},
    {"division", 0xF7}, {"oslash", 0xF8}, {"ooblique", 0xF8}, {"ugrave", 0xF9}, {"uacute", 0xFA},
    {"ucircumflex", 0xFB}, {"udiaeresis", 0xFC}, {"yacute", 0xFD}, {"thorn", 0xFE},
    {"ydiaeresis", 0xFF}
};

// The keys of the US keyboard that type a character other than a letter, at their two levels.
struct TUsKey {
  std::uint16_t Key;
  unsigned char Plain, Shifted;
};
// Digit keys have their ASCII codes as virtual keys. No character stands in two rows, which lets
// CharacterKey stop at its first match; the space bar gives a blank at both levels and is matched
// as Plain, hence without Shift.
constexpr TUsKey kUsKeys[] = {
    {'1', '1', '!'}, {'2', '2', '@'}, {'3', '3', '#'}, {'4', '4', '$'}, {'5', '5', '%'},
    {'6', '6', '^'}, {'7', '7', '&'}, {'8', '8', '*'}, {'9', '9', '('}, {'0', '0', ')'},
    {vk::OemMinus, '-', '_'},       {vk::OemPlus, '=', '+'},          {vk::OemOpenBracket, '[', '{'},
    {vk::OemCloseBracket, ']', '}'}, {vk::OemBackslash, '\\', '|'}, {vk::OemSemicolon, ';', ':'},
    {vk::OemQuote, '\'', '"'},      {vk::OemGrave, '`', '~'},         {vk::OemComma, ',', '<'},
    {vk::OemPeriod, '.', '>'},       {vk::OemSlash, '/', '?'},         {vk::Space, ' ', ' '},
};

// Judges the Unicode value because bytes 0x80 to 0x9F are mostly printable in code page 1252: 0x80
// is U+20AC and passes as printable, while 0x7F is U+007F and counts as a control character. A
// range test on the byte itself would lose the euro sign and the curly quotes.
bool IsControl(unsigned char c) {
  const char32_t u = win::Cp1252ToUnicode(c);
  return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

// A printable character as the US keyboard types it, under the name it was asked for.
TKeyName CharacterKey(std::string_view name, unsigned char c) {
  // Letter keys have the capital's code whatever the case, so 'e' and 'E' both give key 'E' and
  // differ only in Char and Shift. The result's Name is a view of the string passed in, so that
  // string must outlive it.
  if (c >= 'a' && c <= 'z') return {name, std::uint16_t(c - 'a' + 'A'), c, 0};
  if (c >= 'A' && c <= 'Z') return {name, c, c, ssShift};
  for (const TUsKey& k : kUsKeys) {
    if (k.Plain == c) return {name, k.Key, c, 0};
    if (k.Shifted == c) return {name, k.Key, c, ssShift};
  }
  // With no US key to name, Shift is told from the case alone: 0xC9 (Eacute) has the lower-case
  // pair 0xE9 and gets ssShift, while 0xE9 itself gets 0.
  return {name, 0, c, win::LowerCp1252(c) != c ? unsigned(ssShift) : 0u};
}

// "U" and four to six hexadecimal digits, the keysym name of any Unicode character.
std::optional<unsigned char> UnicodeName(std::string_view name) {
  if (name.size() < 5 || name.size() > 7 || name[0] != 'U') return std::nullopt;
  std::uint32_t u = 0;
  const char* end = name.data() + name.size();
  const auto [ptr, ec] = std::from_chars(name.data() + 1, end, u, 16);
  // from_chars stops at the first character that is not a hexadecimal digit, so ptr must have
  // reached the end: "U20AG" parses as 0x20A and is refused here, while "U20AC" passes and becomes
  // byte 0x80.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  const std::optional<unsigned char> c = win::UnicodeToCp1252(char32_t(u));
  // Control characters have no "U" form here: "U0009" is refused, and Tab is found by its own
  // name.
  if (!c || IsControl(*c)) return std::nullopt;
  return c;
}

}  // namespace

std::optional<TKeyName> FindKeyName(std::string_view name) {
  // An empty name has to leave here, since the function-key test below reads name[0] without
  // asking for a minimum length.
  if (name.empty()) return std::nullopt;
  for (const TKeyName& k : kNamedKeys)
    if (k.Name == name) return k;
  // Of the one-character names only ASCII letters and digits are accepted; "!" gives nullopt and
  // has to be written "exclam".
  if (name.size() == 1) {
    const auto c = static_cast<unsigned char>(name[0]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return CharacterKey(name, c);
    return std::nullopt;
  }
  if (name.size() == 4 && name.substr(0, 3) == "KP_" && name[3] >= '0' && name[3] <= '9')
    return TKeyName{name, std::uint16_t(vk::Numpad0 + (name[3] - '0')), (unsigned char)name[3]};
  // F1 .. F12
  if (name.size() <= 3 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
    // One-character names have already returned, so name[1] exists. "F5" gives 5; for "F12" the
    // second digit makes it 1 * 10 + 2 = 12, which becomes vk::F1 + 11. "F13" ends in nullopt.
    int n = name[1] - '0';
    if (name.size() == 3) {
      if (name[2] < '0' || name[2] > '9') return std::nullopt;
      n = n * 10 + (name[2] - '0');
    }
    if (n >= 1 && n <= 12) return TKeyName{name, std::uint16_t(vk::F1 + n - 1), 0};
    return std::nullopt;
  }
  // "exclam" finds 0x21, which CharacterKey turns into key '1' with ssShift; "eacute" finds 0xE9,
  // which has no US key and gets Key 0.
  for (const TCharacterName& k : kCharacterNames)
    if (k.Name == name) return CharacterKey(name, k.Char);
  if (const std::optional<unsigned char> c = UnicodeName(name)) return CharacterKey(name, *c);
  return std::nullopt;
}

std::optional<TKeyName> KeyOfChar(unsigned char c) {
  if (IsControl(c)) {
    // The first match wins, so 9 gives Tab rather than ISO_Left_Tab and 13 gives Return rather
    // than KP_Enter. Printable characters must not be looked up here, or '+' would come back as
    // the numeric pad's key.
    for (const TKeyName& k : kNamedKeys)
      if (k.Char == c) return k;
    return std::nullopt;
  }
  // Stays empty for letters and digits, which the table leaves out; their key is still found.
  std::string_view name;
  for (const TCharacterName& k : kCharacterNames)
    if (k.Char == c) {
      name = k.Name;
      break;
    }
  return CharacterKey(name, c);
}

unsigned char ChordChar(const TKeyName& key, unsigned shift) {
  // Ctrl is tested before Shift because it replaces the character instead of shifting it:
  // Ctrl+Shift+A gives 1, not 'A'.
  if (shift & ssCtrl) return ControlChar(key.Key, shift);
  // key.Shift is not consulted: "exclam" with no ssShift in `shift` still gives '!', the character
  // of its name.
  if (!(shift & ssShift)) return key.Char;
  for (const TUsKey& k : kUsKeys)
    if (k.Key == key.Key) return k.Shifted;
  // Reached by letters and by characters with Key 0, which no row above matches: 0xE9 becomes
  // 0xC9.
  return win::UpperCp1252(key.Char);
}

// Does not check ssCtrl itself; the caller must already know that Ctrl is held, as ChordChar does.
unsigned char ControlChar(std::uint16_t key, unsigned shift) {
  if (shift & ssAlt) return 0;
  if (key >= 'A' && key <= 'Z') return static_cast<unsigned char>(key - 'A' + 1);
  // The others need Shift, or its absence, exactly as listed.
  struct TControlKey {
    std::uint16_t Key;
    unsigned Shift;
    unsigned char Char;
  };
  static constexpr TControlKey kControlKeys[] = {
      {vk::OemOpenBracket, 0, 27}, {vk::OemBackslash, 0, 28}, {vk::OemCloseBracket, 0, 29},
      {'6', ssShift, 30},          {vk::OemMinus, ssShift, 31}, {vk::Return, 0, 10},
      {vk::Back, 0, 127},          {vk::Escape, 0, 27},        {vk::Space, 0, ' '},
  };
  // Only the Shift bit is compared, so ssCtrl in `shift` does not spoil the match. Ctrl+Shift+6
  // gives 30, while Ctrl+6 finds no row and gives 0.
  for (const TControlKey& k : kControlKeys)
    if (k.Key == key && k.Shift == (shift & ssShift)) return k.Char;
  return 0;
}

}  // namespace vespra::display
