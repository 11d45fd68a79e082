// --date and --date-format with the real editions, headless: the texts a script gives and gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "HeadlessCommand.h"
#include "tests/support/CalendHarness.h"

namespace vespra::test {
namespace {

namespace fs = std::filesystem;

// Runs with a temporary folder of their own, where the command puts its private settings.
class DateOptionsTest : public THeadlessCommandTest {
 protected:
  void SetUp() override {
    THeadlessCommandTest::SetUp();
    fs::create_directories(Tmp);
  }

  TChildResult Run(std::vector<std::string> args, const std::string& script,
                   std::map<std::string, std::optional<std::string>> env = {}) {
    env.emplace("TMPDIR", Tmp.string());
    return THeadlessCommandTest::Run(std::move(args), script, std::move(env));
  }

  // Nothing of a private settings file is left behind.
  void ExpectNothingLeft() { EXPECT_TRUE(fs::is_empty(Tmp)) << fs::directory_iterator(Tmp)->path(); }

  const fs::path Tmp = Dir / "tmp";
};

TEST_F(DateOptionsTest, TextsInTheLayoutAndIsoDatesAreBothRead) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Out;
  };
  // Each run steps one day on from the start date, so that a start on today would show.
  const TCase cases[] = {
      {{"--date", "3/5/97"}, "3/6/97\n"},
      {{"--date", "2026-03-05"}, "3/6/26\n"},
      {{"--date", "2024-02-28"}, "2/29/24\n"},
      {{"--date-format", "yyyy-mm-dd", "--date", "2026-03-05"}, "2026-03-06\n"},
      {{"--date-format", "dd.mm.yyyy", "--date", "05.03.2026"}, "06.03.2026\n"},
      {{"--date-format", "dd.mm.yyyy", "--date", "2026-03-05"}, "06.03.2026\n"},
      {{"--date-format", "dddd d mmmm yyy", "--date", "2026-03-05"}, "Friday 6 March 2026\n"},
      {{"--date-format", "dddd d mmmm yyy", "--date", "2026-03-05", "--edition", "fr"},
       "Vendredi 6 Mars 2026\n"},
      {{"--date-format", "d mmm yyyy", "--date", "2026-08-05", "--edition", "fr"},
       "6 Ao\xC3\xBB 2026\n"},
  };
  for (const auto& c : cases) {
    const TChildResult r = Run(c.Args, "key plus; close");
    EXPECT_TRUE(r.ExitedWith(0)) << c.Out << r.Describe();
    EXPECT_EQ(r.Out, c.Out);
    EXPECT_EQ(r.Err, "") << c.Out;
  }
  ExpectNothingLeft();
}

// A text that is no date still opens on today, as CALEND does, but says so once, naming the
// layout it expected; an empty one is today and says nothing.
TEST_F(DateOptionsTest, ADateThatIsNeitherOpensOnTodayAndSaysWhatWasExpected) {
  const std::vector<std::string> today = {TodayText() + "\n", TodayText(1) + "\n"};
  struct TCase {
    std::string Date;
    std::string Says;
  };
  const TCase cases[] = {
      {"garbage", "--date 'garbage' is neither a date in the layout 'm/d/yy'"},
      {"2026-02-30", "is neither a date in the layout 'm/d/yy'"},
      {"2026-3-5", "is neither a date in the layout 'm/d/yy'"},
      {" 2026-03-05", "is neither a date in the layout 'm/d/yy'"},
      {"0050-01-01", "cannot be given to the dialog in the layout 'm/d/yy'"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const TChildResult r = Run({"--date", c.Date}, "close");
    EXPECT_TRUE(r.ExitedWith(0)) << c.Date << r.Describe();
    EXPECT_TRUE(r.Out == today[0] || r.Out == today[1]) << c.Date << ": " << r.Out;
    if (c.Says.empty()) {
      EXPECT_EQ(r.Err, "");
    } else {
      EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
      EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    }
  }
}

// The private settings are the user's with the layout replaced: the user's separator and long
// layout still count, and the user's file is left as it was.
TEST_F(DateOptionsTest, TheLayoutReplacesOnlyTheUsersShortDateLayout) {
  const std::string user =
      "; the user's own\n[intl]\nsShortDate=yy/mm/dd\nsDate=-\nsLongDate=d mmmm yyyy\n";
  std::ofstream(Ini) << user;
  // The layout's "/" is the user's separator, "-", both when printed and when read.
  EXPECT_EQ(Run({"--date-format", "dd/mm/yyyy", "--date", "05-03-2026"}, "key plus; close").Out,
            "06-03-2026\n");
  // Six d's render the user's long layout.
  EXPECT_EQ(Run({"--date-format", "dddddd", "--date", "2026-03-05"}, "key plus; close").Out,
            "6 March 2026\n");
  // Without the option the user's own layout is used.
  EXPECT_EQ(Run({"--date", "26-03-05"}, "key plus; close").Out, "26-03-06\n");
  std::ifstream in(Ini);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), user);
  ExpectNothingLeft();
}

TEST_F(DateOptionsTest, ALayoutThatCannotBeTheShortDateLayoutIsAUsageError) {
  struct TCase {
    std::string Layout;
    std::string Says;
  };
  const TCase cases[] = {
      // One more than the short-date layout holds; the library would cut it.
      {"dddd d mmmm yyyy", "is 16 characters long; a short-date layout holds at most 15"},
      {"", "needs a layout"},
      {"dd\nmm", "control character"},
      {"yyyy\xE5\xB9\xB4", "code page 1252"},
  };
  for (const auto& c : cases) {
    const TChildResult r = Run({"--date-format", c.Layout}, "close");
    EXPECT_TRUE(r.ExitedWith(2)) << c.Layout << ": " << r.Describe();
    EXPECT_EQ(r.Out, "");
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
  }
  ExpectNothingLeft();
}

// A run ended by a signal during the call still removes its private settings.
TEST_F(DateOptionsTest, APrivateSettingsFileGoesAlsoWhenTheRunIsEndedBySignal) {
  const TChildResult r = Run({"--library", FAKE_LIBRARY, "--date-format", "yyyy-mm-dd"}, "",
                             {{"FAKE_RAISE_TERM", "1"}});
  EXPECT_EQ(r.Signal, SIGTERM) << r.Describe();  // ended by the signal, as it would have been
  ExpectNothingLeft();
  // And the file the call was pointed at was in a folder of the run's own.
  const TChildResult probe = Run({"--library", FAKE_LIBRARY, "--date-format", "yyyy-mm-dd"}, "",
                                 {{"FAKE_PROBE", "1"}});
  EXPECT_EQ(probe.Out.rfind("-|" + Tmp.string() + "/vespra-", 0), 0u) << probe.Out;
  EXPECT_NE(probe.Out.find("/win.ini\n"), std::string::npos) << probe.Out;
  ExpectNothingLeft();
}

}  // namespace
}  // namespace vespra::test
