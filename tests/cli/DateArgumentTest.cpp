#include "cli/DateArgument.h"

#include <gtest/gtest.h>

namespace vespra::test {
namespace {

using namespace cli;

datetext::TDateSettings Settings(std::string layout, char separator) {
  datetext::TDateSettings settings;
  settings.ShortDateLayout = std::move(layout);
  settings.DateSepChar = separator;
  return settings;
}

TEST(DateArgumentTest, IsoDatesAreHandedOverInTheLayoutsOrderAndSeparator) {
  const win::TFixedClock clock({2026, 3, 5});
  struct TCase {
    std::string Layout;
    char Separator;
    std::string Given;
    std::string Handed;  // what CALEND gets
    std::string Warns;   // a part of the warning, or empty for none
  };
  const TCase cases[] = {
      {"m/d/yy", '/', "12/25/97", "12/25/97", ""},  // the layout reads it: as it stands
      {"m/d/yy", '/', "3/5", "3/5", ""},
      {"m/d/yy", '/', "2026-03-05", "3/5/2026", ""},
      {"dd.mm.yyyy", '.', "2026-03-05", "5.3.2026", ""},
      {"yyyy-mm-dd", '-', "2026-03-05", "2026-03-05", ""},
      // Under d-m-y with "-", the ISO text reads as day 2026 and fails; then it is ISO.
      {"dd-mm-yy", '-', "2026-03-05", "5-3-2026", ""},
      {"m/d/yy", '/', "0100-01-01", "1/1/100", ""},
      // A year below 100 is read as a two-digit one; a blank separator reads nothing.
      {"m/d/yy", '/', "0099-01-01", "0099-01-01", "cannot be given to the dialog in the layout 'm/d/yy'"},
      {"m d yy", ' ', "2026-03-05", "2026-03-05", "numbers separated by ' '"},
      {"m/d/yy", '/', "2026-13-01", "2026-13-01", "is neither a date in the layout 'm/d/yy'"},
      {"m/d/yy", '/', "2026-03-05T10:00", "2026-03-05T10:00", "is neither"},
      {"m/d/yy", '/', "", "", ""},
  };
  for (const auto& c : cases) {
    const TDateArgument argument = ReadDateArgument(c.Given, Settings(c.Layout, c.Separator), clock);
    EXPECT_EQ(argument.Text, c.Handed) << c.Given << " in " << c.Layout;
    if (c.Warns.empty())
      EXPECT_EQ(argument.Warning, "") << c.Given;
    else
      EXPECT_NE(argument.Warning.find(c.Warns), std::string::npos) << argument.Warning;
  }
}

}  // namespace
}  // namespace vespra::test
