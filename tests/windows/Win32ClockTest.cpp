// Today from GetLocalTime, against the run time's own idea of the local date.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/win/win32/Win32Clock.h"

namespace vespra::test {
namespace {

TEST(Win32ClockTest, GivesTodaysLocalDate) {
  const win::TWin32Clock clock;
  // Read on both sides of the run time's date, so that a run across midnight still agrees.
  const win::TLocalDate before = clock.LocalDate();
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  ASSERT_NE(local, nullptr);
  const win::TLocalDate expected{std::uint16_t(local->tm_year + 1900), std::uint16_t(local->tm_mon + 1),
                                 std::uint16_t(local->tm_mday)};
  const win::TLocalDate after = clock.LocalDate();
  EXPECT_TRUE(before == expected || after == expected)
      << before.Year << "-" << before.Month << "-" << before.Day << " vs " << expected.Year << "-"
      << expected.Month << "-" << expected.Day;
}

}  // namespace
}  // namespace vespra::test
