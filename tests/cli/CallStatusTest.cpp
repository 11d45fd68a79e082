/*
 * Checks how the status text a library writes is parsed into a kind and a reason, including line
 * endings, missing text and unknown words.
 */
#include "cli/CallStatus.h"

#include <gtest/gtest.h>

namespace vespra::test {
namespace {

using namespace cli;

using K = TCallStatus::TKind;

TEST(CallStatusTest, EachLineMapsToItsKind) {
  struct TCase {
    std::string_view Written;
    K Kind;
    std::string_view Reason;
  };
  // The first word selects the kind and the rest of a nodisplay line becomes the reason. An
  // unknown word is itself kept as the reason, while empty text counts as Missing.
  const TCase cases[] = {
      {"closed\n", K::Closed, ""},
      {"closed", K::Closed, ""},
      {"closed\r\n", K::Closed, ""},
      {"quit\n", K::Quit, ""},
      {"refused\n", K::Refused, ""},
      {"nodisplay cannot open display :9\n", K::NoDisplay, "cannot open display :9"},
      {"nodisplay\n", K::NoDisplay, ""},
      {"", K::Missing, ""},
      {"exploded\n", K::Unknown, "exploded"},
      {"closed\nquit\n", K::Closed, ""},  // only the first line counts
  };
  for (const auto& c : cases) {
    const TCallStatus s = ParseCallStatus(c.Written);
    EXPECT_EQ(s.Kind, c.Kind) << c.Written;
    EXPECT_EQ(s.Reason, c.Reason) << c.Written;
  }
}

}  // namespace
}  // namespace vespra::test
