#include "platform/win/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace vespra::test {
namespace {

using namespace win;

TEST(Clock, SystemClockGivesTheLocalDate) {
  // Read the C library's local date around the clock's, so that a midnight in between cannot
  // make the test fail.
  const auto local = [] {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return TLocalDate{static_cast<std::uint16_t>(tm.tm_year + 1900),
                      static_cast<std::uint16_t>(tm.tm_mon + 1),
                      static_cast<std::uint16_t>(tm.tm_mday)};
  };
  const TLocalDate before = local();
  const TLocalDate date = TSystemClock().LocalDate();
  const TLocalDate after = local();
  EXPECT_TRUE(date == before || date == after);
  EXPECT_GE(date.Month, 1);
  EXPECT_LE(date.Month, 12);
}

TEST(Clock, FixedClockGivesItsDate) {
  TFixedClock clock({1997, 3, 5});
  EXPECT_EQ(clock.LocalDate(), (TLocalDate{1997, 3, 5}));
  clock.SetDate({2000, 2, 29});
  EXPECT_EQ(clock.LocalDate(), (TLocalDate{2000, 2, 29}));
}

}  // namespace
}  // namespace vespra::test
