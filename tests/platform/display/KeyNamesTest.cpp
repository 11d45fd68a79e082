// The key table against X11's own list of keysyms: every name xdotool takes for a code page 1252
// character is known, with that character, both as a script spells it and as the X11 backend
// gets it back from a keysym; and every character typed with the key and Shift the table gives
// comes out as itself.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "platform/display/Display.h"
#include "platform/display/KeyNames.h"
#include "platform/win/CodePage.h"

// Xlib last: its macros (Expose, FocusIn, None ...) would clash with the seam's names.
#include <X11/Xlib.h>

namespace vespra::test {
namespace {

using namespace display;

struct TKeysymName {
  std::string Name;
  unsigned char Char;
};

// The names of keysymdef.h whose character is a printable one of code page 1252: those the header
// gives a Unicode character for, and the Latin-1 keysyms, which are their own.
std::vector<TKeysymName> Cp1252KeysymNames() {
  std::ifstream header(KEYSYMDEF_H);
  EXPECT_TRUE(header) << KEYSYMDEF_H;
  static const std::regex define(R"(^#define XK_(\w+)\s+0x([0-9a-fA-F]+)\s*(/\*.*\*/)?)");
  static const std::regex unicode(R"(U\+([0-9A-Fa-f]{4,6}))");
  std::vector<TKeysymName> names;
  for (std::string line; std::getline(header, line);) {
    std::smatch m, u;
    if (!std::regex_search(line, m, define)) continue;
    const unsigned long sym = std::stoul(m[2], nullptr, 16);
    const std::string comment = m[3];
    char32_t code = 0;
    if (std::regex_search(comment, u, unicode)) code = char32_t(std::stoul(u[1], nullptr, 16));
    else if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) code = char32_t(sym);
    const std::optional<unsigned char> c = win::UnicodeToCp1252(code);
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    if (c && !control) names.push_back({m[1], *c});
  }
  return names;
}

TEST(KeyNames, EveryKeysymNameOfACodePage1252CharacterIsKnown) {
  const std::vector<TKeysymName> names = Cp1252KeysymNames();
  // The printable characters less the four that have only their number as a name.
  EXPECT_GE(names.size(), 214u);
  for (const TKeysymName& n : names) {
    const KeySym sym = XStringToKeysym(n.Name.c_str());
    if (sym == NoSymbol) continue;  // a name this Xlib, and so xdotool, does not take
    const std::optional<TKeyName> key = FindKeyName(n.Name);
    ASSERT_TRUE(key) << n.Name;
    EXPECT_EQ(key->Char, n.Char) << n.Name;
    // The X11 backend reads the keysym's own name back, which may be another spelling.
    const char* back = XKeysymToString(sym);
    ASSERT_NE(back, nullptr) << n.Name;
    const std::optional<TKeyName> again = FindKeyName(back);
    ASSERT_TRUE(again) << n.Name << " as " << back;
    EXPECT_EQ(again->Char, n.Char) << n.Name << " as " << back;
  }
}

TEST(KeyNames, EveryCharacterComesOutOfTheKeyThatTypesIt) {
  for (int i = 0x20; i <= 0xFF; ++i) {
    const auto c = static_cast<unsigned char>(i);
    const char32_t u = win::Cp1252ToUnicode(c);
    if (u == 0x7F || (u >= 0x80 && u < 0xA0)) {
      EXPECT_FALSE(KeyOfChar(c)) << i;
      continue;
    }
    const std::optional<TKeyName> key = KeyOfChar(c);
    ASSERT_TRUE(key) << i;
    EXPECT_EQ(ChordChar(*key, key->Shift), c) << i;
    // Its number names it too, as X11 spells any character.
    char name[8];
    std::snprintf(name, sizeof name, "U%04X", unsigned(u));
    const std::optional<TKeyName> byNumber = FindKeyName(name);
    ASSERT_TRUE(byNumber) << name;
    EXPECT_EQ(byNumber->Char, c) << name;
    EXPECT_EQ(byNumber->Key, key->Key) << name;
    EXPECT_EQ(byNumber->Shift, key->Shift) << name;
  }
}

}  // namespace
}  // namespace vespra::test
