/*
 * Feeds argument lists, without the program's name, straight to the option parser and checks the
 * result without starting the command. An accepted list gives filled options; a refused one gives
 * no value and a message, of which the tests match only the part that names the cause. The last
 * test checks the usage text in the same way.
 */
#include "cli/Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace vespra::test {
namespace {

using namespace cli;

std::optional<TOptions> Parse(std::vector<std::string_view> args, std::string* error = nullptr) {
  return ParseOptions(args, error);
}

TEST(OptionsTest, DefaultsPickTodayInTheUsEditionWeekFromSunday) {
  const auto o = Parse({});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->Action, TAction::Pick);
  EXPECT_EQ(o->Edition, TEditionChoice::US);
  EXPECT_FALSE(o->Library);
  // No date is an empty text, the same as an explicit --date "", whereas a library that was not
  // named is unset.
  EXPECT_EQ(o->Date, "");
  EXPECT_EQ(o->WeekStart, 0);
  EXPECT_FALSE(o->AutoClose);
}

TEST(OptionsTest, ReadsEveryOptionInBothSpellings) {
  const auto o = Parse({"--edition", "fr", "--date=12/25/97", "--week-start", "6", "--auto-close"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->Edition, TEditionChoice::FR);
  EXPECT_EQ(o->Date, "12/25/97");
  EXPECT_EQ(o->WeekStart, 6);
  EXPECT_TRUE(o->AutoClose);

  // An empty argument after --date counts as its value, not as a missing one.
  const auto l = Parse({"--library=./x.so", "--date", "", "--week-start=1", "--date-format=d.m.y"});
  ASSERT_TRUE(l);
  EXPECT_EQ(l->Library, "./x.so");
  EXPECT_EQ(l->Date, "");
  EXPECT_EQ(l->WeekStart, 1);
  EXPECT_EQ(l->DateFormat, "d.m.y");
  // Looks back at the first parse, which had no --date-format: the layout is then unset, not
  // empty.
  EXPECT_FALSE(o->DateFormat);
}

TEST(OptionsTest, ADateMayLookLikeAnOption) {
  // A value is taken as it stands, so a date text that begins with "-" still works.
  const auto o = Parse({"--date", "-5"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->Date, "-5");
}

TEST(OptionsTest, HelpAndVersion) {
  EXPECT_EQ(Parse({"--help"})->Action, TAction::Help);
  EXPECT_EQ(Parse({"-h"})->Action, TAction::Help);
  EXPECT_EQ(Parse({"--date", "1/1/97", "--version"})->Action, TAction::Version);
}

TEST(OptionsTest, UsageErrorsNameTheirCause) {
  struct TCase {
    std::vector<std::string_view> Args;
    std::string_view Says;
  };
  // "0006" is refused although its number is 6, and "-1" is taken as the value of --week-start, so
  // the complaint is about the range. 0x100000000 and 4294967296 are the same number, one above
  // the largest window id accepted.
  const TCase cases[] = {
      {{"--week-start", "7"}, "0 to 6"},
      {{"--week-start", "-1"}, "0 to 6"},
      {{"--week-start", "+1"}, "0 to 6"},
      {{"--week-start", "1x"}, "0 to 6"},
      {{"--week-start", ""}, "0 to 6"},
      {{"--week-start", "0006"}, "0 to 6"},
      {{"--week-start"}, "needs a value"},
      {{"--date"}, "needs a value"},
      {{"--edition", "de"}, "us or fr"},
      {{"--edition", "US"}, "us or fr"},
      {{"--library", ""}, "needs a file name"},
      {{"--edition", "fr", "--library", "x.so"}, "together"},
      {{"--date", "1", "--date", "2"}, "more than once"},
      {{"--date-format", ""}, "needs a layout"},
      {{"--date-format", "d", "--date-format", "m"}, "more than once"},
      {{"--auto-close=yes"}, "takes no value"},
      {{"--colour"}, "unknown option --colour"},
      {{"--colour=red"}, "unknown option --colour"},
      {{"-x"}, "unknown option -x"},
      {{"12/25/97"}, "unexpected argument '12/25/97'"},
      {{"--attach"}, "needs a value"},
      {{"--attach", "0"}, "X window id"},
      {{"--attach", "0x"}, "X window id"},
      {{"--attach", "-5"}, "X window id"},
      {{"--attach", "+5"}, "X window id"},
      {{"--attach", "0x-5"}, "X window id"},
      {{"--attach", "12ab"}, "X window id"},
      {{"--attach", "0x100000000"}, "X window id"},
      {{"--attach", "4294967296"}, "X window id"},
      {{"--attach", "1", "--attach", "2"}, "more than once"},
  };
  for (const auto& c : cases) {
    // A fresh text for each case, so that an earlier message cannot satisfy a later one.
    std::string error;
    EXPECT_FALSE(Parse(c.Args, &error)) << c.Says;
    EXPECT_NE(error.find(c.Says), std::string::npos) << "'" << error << "' lacks '" << c.Says << "'";
  }
}

// As xdotool, xwininfo and the other dialog tools print a window id.
TEST(OptionsTest, AttachTakesAWindowIdInDecimalOrHexadecimal) {
  // Leading zeros do not mean octal: "0040" is 40, not 32. The last two cases are the same upper
  // limit in both notations.
  const std::pair<std::string_view, unsigned long> cases[] = {
      {"4194318", 4194318},         {"0x40000e", 0x40000e},     {"0X40000E", 0x40000e},
      {"0040", 40},                 {"0xFFFFFFFF", 0xFFFFFFFF}, {"4294967295", 4294967295},
  };
  for (const auto& [text, window] : cases) {
    const auto o = Parse({"--attach", text});
    ASSERT_TRUE(o) << text;
    EXPECT_EQ(o->Attach, window) << text;
  }
  // Unset rather than 0, which is itself refused as a window id.
  EXPECT_FALSE(Parse({})->Attach);
}

TEST(OptionsTest, UsageSaysWhatTheWeekStartNumbersMean) {
  const std::string usage = UsageText();
  EXPECT_NE(usage.find("0 to 6"), std::string::npos);
  EXPECT_NE(usage.find("0 = Sunday"), std::string::npos);
  // A backward search from position 0 can match only at the start, so this checks what the text
  // begins with.
  EXPECT_EQ(usage.rfind("usage: vespra", 0), 0u);
}

}  // namespace
}  // namespace vespra::test
