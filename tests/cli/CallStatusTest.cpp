#include "cli/CallStatus.h"

#include <gtest/gtest.h>

namespace vespra::cli {
namespace {

using K = TCallStatus::TKind;

TEST(CallStatusTest, EachLineMapsToItsExitStatus) {
  struct TCase {
    std::string_view Written;
    K Kind;
    std::string_view Reason;
    int Exit;
  };
  const TCase cases[] = {
      {"closed\n", K::Closed, "", 0},
      {"closed", K::Closed, "", 0},
      {"closed\r\n", K::Closed, "", 0},
      {"quit\n", K::Quit, "", 1},
      {"refused\n", K::Refused, "", 3},
      {"nodisplay cannot open display :9\n", K::NoDisplay, "cannot open display :9", 3},
      {"nodisplay\n", K::NoDisplay, "", 3},
      {"", K::Missing, "", 0},
      {"exploded\n", K::Unknown, "exploded", 3},
      {"closed\nquit\n", K::Closed, "", 0},  // only the first line counts
  };
  for (const auto& c : cases) {
    const TCallStatus s = ParseCallStatus(c.Written);
    EXPECT_EQ(s.Kind, c.Kind) << c.Written;
    EXPECT_EQ(s.Reason, c.Reason) << c.Written;
    EXPECT_EQ(ExitStatusFor(s), c.Exit) << c.Written;
  }
}

}  // namespace
}  // namespace vespra::cli
