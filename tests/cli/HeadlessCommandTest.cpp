// The real command with the real editions, on the headless backend: what a shell script that
// asks for a date would see, tested the way such a script can be tested.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "HeadlessCommand.h"
#include "tests/support/DialogGeometry.h"

namespace vespra::test {
namespace {

using HeadlessCommandTest = THeadlessCommandTest;

TEST_F(HeadlessCommandTest, EachWayOfEndingGivesItsTextAndExitStatus) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Script;
    int Exit;
    std::string Out;
  };
  const TCase cases[] = {
      {{"--date", "12/25/97"}, "close", 0, "12/25/97\n"},
      {{"--date", "12/25/97"}, "type 2/3/97; key Tab; close", 0, "2/3/97\n"},
      {{"--date", "12/31/97"}, "key plus; key plus; key minus; key alt+F4", 0, "1/1/98\n"},
      {{"--date", "12/25/97"}, "type garbage; key alt+F4", 0, "garbage\n"},
      {{"--date", "12/25/97", "--edition", "fr"}, "key alt+f", 0, "12/25/97\n"},
      // Ctrl+M is Enter's character, Ctrl+H BackSpace's; Shift with = and - types + and _.
      {{"--date", "12/25/97", "--auto-close"}, "type 2/3/97; key ctrl+m", 0, "2/3/97\n"},
      {{"--date", "12/25/97"}, "key End; key ctrl+h; type 8; key alt+F4", 0, "12/25/98\n"},
      {{"--date", "12/25/97", "--auto-close"}, "key shift+equal; key Return", 0, "12/26/97\n"},
      {{"--date", "12/25/97"}, "key End; key shift+minus; key alt+F4", 0, "12/25/97_\n"},
      {{"--date", "12/25/97"}, "key plus", 1, ""},  // the script ran out: nobody closed it
      {{"--date", "12/25/97"}, "", 1, ""},
  };
  for (const auto& c : cases) {
    const TChildResult r = Run(c.Args, c.Script);
    EXPECT_EQ(r.ExitCode, c.Exit) << c.Script << "\n" << r.Err;
    EXPECT_EQ(r.Out, c.Out) << c.Script;
  }
}

TEST_F(HeadlessCommandTest, AutoCloseTakesTheDayClickedInTheWeekLayoutAsked) {
  // February 1997 begins on a Saturday; row 3, column 5 is the 14th with Sunday first and the
  // 15th with Monday first.
  const std::string click = "click " + CellPoint(5, 3);
  EXPECT_EQ(Run({"--date", "2/3/97", "--week-start", "0", "--auto-close"}, click).Out, "2/14/97\n");
  EXPECT_EQ(Run({"--date", "2/3/97", "--week-start", "1", "--auto-close"}, click).Out, "2/15/97\n");
  // Without --auto-close the same click leaves the dialog open.
  EXPECT_EQ(Run({"--date", "2/3/97", "--week-start", "1"}, click).ExitCode, 1);
}

TEST_F(HeadlessCommandTest, FrenchNamesCrossTheTerminalEdgeAsUtf8) {
  std::ofstream(Ini) << "[intl]\nsShortDate=dd mmm yyyy\n";
  // Names are written but never read back, so the start date is given in numbers.
  const TChildResult r = Run({"--edition", "fr", "--date", "15/2/1997"}, "key plus; close");
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Out, "16 F\xC3\xA9v 1997\n");
  const TChildResult us = Run({"--edition", "us", "--date", "15/2/1997"}, "close");
  EXPECT_EQ(us.Out, "15 Feb 1997\n");
  // What the user types with Alt+F4 comes back as typed, in the terminal's encoding.
  const TChildResult typed = Run({"--edition", "fr"}, "type f\xC3\xA9vrier; key alt+F4");
  EXPECT_EQ(typed.Out, "f\xC3\xA9vrier\n");
}

TEST_F(HeadlessCommandTest, ScreenshotsComeFromTheScript) {
  const std::string shot = (Dir / "dialog.png").string();
  const TChildResult r = Run({"--date", "12/25/97"}, "shot " + shot + "; close");
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  std::ifstream png(shot, std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(HeadlessCommandTest, NoDisplayExitsThreeWithTheReason) {
  const TChildResult r = Run({"--date", "12/25/97"}, "close",
                           {{"VESPRA_BACKEND", std::nullopt}, {"VESPRA_INPUT", std::nullopt}});
  EXPECT_EQ(r.ExitCode, 3);
  EXPECT_EQ(r.Out, "");
  // The library says why; the command does not say it a second time.
  EXPECT_EQ(r.Err, "vespra: cannot show the date picker: DISPLAY is not set\n");
}

TEST_F(HeadlessCommandTest, ABadScriptIsNamedAndNoDateIsPrinted) {
  const TChildResult r = Run({"--date", "12/25/97"}, "type 1; frobnicate; close");
  EXPECT_NE(r.ExitCode, 0);
  EXPECT_EQ(r.Out, "");
  EXPECT_NE(r.Err.find("frobnicate"), std::string::npos) << r.Err;
  EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << "said more than once: " << r.Err;
}

}  // namespace
}  // namespace vespra::test
