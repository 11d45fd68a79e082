#include "cli/TerminalText.h"

#include <gtest/gtest.h>

namespace vespra::test {
namespace {

using namespace cli;

TEST(TerminalTextTest, Utf8TerminalsRoundTripCodePage1252Texts) {
  const TTerminalText utf8("UTF-8");
  std::string error;
  EXPECT_EQ(utf8.ToLibrary("F\xC3\xA9v 1997 \xE2\x82\xAC", &error), "F\xE9v 1997 \x80");
  EXPECT_EQ(utf8.FromLibrary("F\xE9v 1997 \x80"), "F\xC3\xA9v 1997 \xE2\x82\xAC");
  EXPECT_EQ(utf8.FromLibrary("12/25/97"), "12/25/97");
}

TEST(TerminalTextTest, TheCLocaleIsTakenAsUtf8) {
  for (const char* codeset : {"ANSI_X3.4-1968", "utf8", "UTF-8", ""})
    EXPECT_TRUE(TTerminalText(codeset).IsUtf8()) << codeset;
  EXPECT_FALSE(TTerminalText("ISO-8859-15").IsUtf8());
}

TEST(TerminalTextTest, RefusesWhatTheCodePageCannotHoldOrWhatIsNotText) {
  const TTerminalText utf8("UTF-8");
  struct TCase {
    std::string_view Text;
    std::string_view Says;
  };
  const TCase cases[] = {
      {"1/1/97 \xE6\x97\xA5", "code page 1252"},  // a CJK character
      {"\xC5\x81\xC3\xB3""d\xC5\xBA", "code page 1252"},  // Polish letters outside the page
      {"F\xE9v", "not valid UTF-8"},  // already code page 1252: not what the locale says
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(utf8.ToLibrary(c.Text, &error));
    EXPECT_NE(error.find(c.Says), std::string::npos) << error;
  }
}

TEST(TerminalTextTest, OtherCharacterSetsAreConvertedBothWays) {
  const TTerminalText latin9("ISO-8859-15");
  std::string error;
  // In ISO 8859-15, 0xA4 is the euro sign, which code page 1252 holds at 0x80.
  EXPECT_EQ(latin9.ToLibrary("F\xE9v \xA4", &error), "F\xE9v \x80") << error;
  EXPECT_EQ(latin9.FromLibrary("F\xE9v \x80"), "F\xE9v \xA4");
  // A character the terminal lacks is marked, not dropped.
  EXPECT_EQ(TTerminalText("ANSI_X3.4-1968").FromLibrary("ok"), "ok");
  const std::string out = TTerminalText("ISO-8859-1").FromLibrary("a\x80z");
  EXPECT_EQ(out.front(), 'a');
  EXPECT_EQ(out.back(), 'z');
  EXPECT_NE(out, "az");
}

}  // namespace
}  // namespace vespra::test
