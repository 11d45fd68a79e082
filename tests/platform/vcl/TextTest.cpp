// Names compare as layouts compare them: ignoring the case of code page 1252 letters, and
// nothing else.
#include <gtest/gtest.h>

#include "platform/vcl/Text.h"

namespace vespra::test {
namespace {

struct TSameTextCase {
  const char* A;
  const char* B;
  bool Same;
};

TEST(SameText, IgnoresTheCaseOfLettersOnly) {
  const TSameTextCase cases[] = {
      {"Caption", "caption", true},
      {"FONT.HEIGHT", "Font.Height", true},
      {"Left", "Hint", false},
      {"Left", "Lefts", false},
      {"@", "`", false},   // one bit apart, but no letters
      {"[", "{", false},
      {"_1", "_1", true},
      {"caf\xE9", "CAF\xC9", true},  // é É
      {"\x9A", "\x8A", true},        // š Š
      {"\xFF", "\x9F", true},        // ÿ Ÿ
      {"\xF7", "\xD7", false},       // ÷ × are no letters
      {"\xDF", "\xFF", false},       // ß has no capital
      {"e", "\xC9", false},
      {"ParentShowHint", "ParentShowHint", true},  // longer than a machine word
      {"ParentShowHint", "ParentShowHinT", true},
      {"ParentShowHint", "ParentShowHine", false},
      {"ParentShowHint", "parentShowHint", true},
      {"btnMonthNextClick", "btnMonthPrevClick", false},
  };
  for (const TSameTextCase& c : cases) {
    EXPECT_EQ(vcl::SameText(c.A, c.B), c.Same) << c.A << " / " << c.B;
    EXPECT_EQ(vcl::SameText(c.B, c.A), c.Same) << c.B << " / " << c.A;
  }
}

TEST(IsIdentifier, TakesALetterOrUnderscoreThenAlsoDigits) {
  for (const char* good : {"a", "_", "Form1", "btn_Close", "Z9"}) EXPECT_TRUE(vcl::IsIdentifier(good)) << good;
  for (const char* bad : {"", "1a", "a-b", "a.b", "caf\xE9", " a"}) EXPECT_FALSE(vcl::IsIdentifier(bad)) << bad;
}

}  // namespace
}  // namespace vespra::test
