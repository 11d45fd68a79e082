/*
 * Feeds fixed strings to the two steps that find a codeset: choosing the locale name in force,
 * then reading the codeset from that name where the name alone settles it.
 */
#include "cli/TerminalCodeset.h"

#include <gtest/gtest.h>

namespace vespra::test {
namespace {

using namespace cli;

// The first candidate that is neither null nor empty wins; with none left the name is "C".
TEST(TerminalCodesetTest, TheNameIsTakenAsSetlocaleTakesIt) {
  EXPECT_EQ(CharacterTypeLocaleName("fr_FR.UTF-8", "de_DE", "C"), "fr_FR.UTF-8");
  EXPECT_EQ(CharacterTypeLocaleName("", "de_DE", "C"), "de_DE");  // empty counts as unset
  EXPECT_EQ(CharacterTypeLocaleName(nullptr, nullptr, "en_GB.utf8"), "en_GB.utf8");
  EXPECT_EQ(CharacterTypeLocaleName(nullptr, "", ""), "C");
}

TEST(TerminalCodesetTest, UnicodeAndCLocalesNeedNoLocaleData) {
  struct TCase {
    std::string_view Name;
    std::optional<std::string> Codeset;
  };
  // Spellings such as utf8 and utf_8 come out as "UTF-8" and a trailing @euro changes nothing, but
  // a path gives nullopt despite its .UTF-8 ending.
  const TCase cases[] = {
      {"C", "ANSI_X3.4-1968"},
      {"POSIX", "ANSI_X3.4-1968"},
      {"C.UTF-8", "UTF-8"},
      {"en_US.utf8", "UTF-8"},
      {"de_DE.UTF-8@euro", "UTF-8"},
      {"fr_FR.utf_8", "UTF-8"},
      // Only the locale's own data knows these.
      {"fr_FR@euro", std::nullopt},
      {"fr_FR.ISO-8859-15", std::nullopt},
      {"en_US", std::nullopt},
      {"/home/me/locales/x.UTF-8", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CodesetFromLocaleName(c.Name), c.Codeset) << c.Name;
}

}  // namespace
}  // namespace vespra::test
