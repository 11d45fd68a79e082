#include "cli/SettingsWithLayout.h"

#include <gtest/gtest.h>

#include "platform/win/Profile.h"

namespace vespra::test {
namespace {

using namespace cli;

std::string Intl(const std::string& fileText, const char* key) {
  return win::TIniProfile::FromText(fileText).GetProfileString("intl", key, "<absent>", 256);
}

TEST(SettingsWithLayoutTest, TheLayoutsSeparatorIsTheOneItsNumbersStandBetween) {
  struct TCase {
    std::string_view Layout;
    std::optional<char> Separator;
  };
  const TCase cases[] = {
      {"yyyy-mm-dd", '-'},
      {"dd.mm.yyyy", '.'},
      {"dd/mm/yyyy", std::nullopt},  // "/" is the settings' own separator
      {"dd:mm:yyyy", std::nullopt},  // and ":" the time separator
      {"dddd d mmmm yyy", std::nullopt},
      {"'on' d.m.yy", '.'},  // quoted text is no separator
      {"\"x-\"d,m,yy", ','},
      {"d\xE9m-y", '-'},  // nor is a letter beyond ASCII
  };
  for (const auto& c : cases) EXPECT_EQ(LayoutSeparator(c.Layout), c.Separator) << c.Layout;
}

TEST(SettingsWithLayoutTest, KeepsEverythingOfTheUsersFileButTheLayout) {
  const std::string user =
      "sTime=?\n"  // before any section: ignored before, and still ignored
      "[intl]\nsShortDate=m/d/yy\nsLongDate=d mmmm yyyy\niTime=1\n[other]\nsShortDate=no\n";
  const std::string text = SettingsWithLayout(user, "yyyy-mm-dd ");
  EXPECT_EQ(Intl(text, "sShortDate"), "yyyy-mm-dd ");  // the blank at its end is kept
  EXPECT_EQ(Intl(text, "sDate"), "-");
  EXPECT_EQ(Intl(text, "sLongDate"), "d mmmm yyyy");
  EXPECT_EQ(Intl(text, "iTime"), "1");
  EXPECT_EQ(Intl(text, "sTime"), "<absent>");
  // A layout whose "/" is the user's separator leaves it.
  EXPECT_EQ(Intl(SettingsWithLayout("[intl]\nsDate=.\n", "d/m/y"), "sDate"), ".");
  EXPECT_EQ(Intl(SettingsWithLayout("", "d/m/y"), "sDate"), "<absent>");
}

TEST(SettingsWithLayoutTest, WritesTheLayoutInTheUsersFilesEncoding) {
  // "é" is 0xE9 in code page 1252; a UTF-8 file (with its byte-order mark) gets it in UTF-8, a
  // code page 1252 file as it stands, and both read back as the same layout.
  const std::string utf8 = SettingsWithLayout("\xEF\xBB\xBF[intl]\nsLongDate=d \xC3\xA9t\xC3\xA9\n", "d '\xE9't\xE9");
  EXPECT_EQ(utf8.find("\xEF\xBB\xBF"), std::string::npos);
  EXPECT_EQ(Intl(utf8, "sShortDate"), "d '\xE9't\xE9");
  EXPECT_EQ(Intl(utf8, "sLongDate"), "d \xE9t\xE9");
  const std::string cp1252 = SettingsWithLayout("[intl]\nsLongDate=d \xE9t\xE9\n", "d '\xE9't\xE9");
  EXPECT_EQ(Intl(cp1252, "sShortDate"), "d '\xE9't\xE9");
  EXPECT_EQ(Intl(cp1252, "sLongDate"), "d \xE9t\xE9");
}

}  // namespace
}  // namespace vespra::test
