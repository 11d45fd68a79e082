#include "picker/datetext/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vespra::test {
namespace {

using namespace datetext;

// The arithmetic is constexpr; these hold at compile time as well.
static_assert(WeekdayOf(1.0) == 2);
static_assert(*TryEncodeDateValue(1, 1, 1) == 1.0);
static_assert(DecodeDateValue(*TryEncodeDateValue(9999, 12, 31)) == TDateParts{9999, 12, 31});

TEST(DateTime, LeapYearsFollowTheGregorianRule) {
  struct Case { int year; bool leap; };
  for (const Case c : {Case{1, false}, {4, true}, {100, false}, {400, true}, {1900, false},
                       {1992, true}, {1997, false}, {2000, true}, {2100, false}, {9996, true}})
    EXPECT_EQ(YearIsLeap(c.year), c.leap) << c.year;
}

TEST(DateTime, MonthLengths) {
  const int common[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(MonthLength(1997, m), common[m - 1]) << m;
    EXPECT_EQ(MonthLength(2000, m), m == 2 ? 29 : common[m - 1]) << m;
  }
  // Out-of-range months are not an index into the table.
  EXPECT_EQ(MonthLength(1997, 0), 0);
  EXPECT_EQ(MonthLength(1997, 13), 0);
}

TEST(DateTime, EncodeRejectsDatesOutsideTheCalendar) {
  struct Case { std::uint16_t y, m, d; };
  for (const Case c : {Case{0, 1, 1}, {10000, 1, 1}, {1997, 0, 1}, {1997, 13, 1}, {1997, 1, 0},
                       {1997, 2, 29}, {1900, 2, 29}, {1997, 4, 31}, {65535, 65535, 65535}})
    EXPECT_FALSE(TryEncodeDateValue(c.y, c.m, c.d)) << c.y << "-" << c.m << "-" << c.d;
  EXPECT_EQ(TryEncodeDateValue(9999, 12, 31), 3652059.0);
  EXPECT_EQ(TryEncodeDateValue(2000, 2, 29), 730179.0);
  EXPECT_EQ(TryEncodeDateValue(1997, 3, 5), 729088.0);
}

TEST(DateTime, KnownWeekdays) {
  EXPECT_EQ(WeekdayOf(1.0), 2);  // 1 January 0001, a Monday
  EXPECT_EQ(WeekdayOf(7.0), 1);  // a Sunday
  EXPECT_EQ(WeekdayOf(*TryEncodeDateValue(1997, 3, 5)), 4);    // a Wednesday
  EXPECT_EQ(WeekdayOf(*TryEncodeDateValue(1997, 8, 15)), 6);   // a Friday
  EXPECT_EQ(WeekdayOf(*TryEncodeDateValue(2026, 12, 22)), 3);  // a Tuesday
}

TEST(DateTime, FractionsAndTheHalfMillisecond) {
  const TDateTime d = *TryEncodeDateValue(1997, 3, 5);
  EXPECT_EQ(DecodeDateValue(d + 0.999), (TDateParts{1997, 3, 5}));
  // Within half a millisecond of midnight counts as the next day.
  EXPECT_EQ(DecodeDateValue(d + 1 - 0.4 / 86'400'000.0), (TDateParts{1997, 3, 6}));
  EXPECT_EQ(DecodeDateValue(d + 1 - 0.6 / 86'400'000.0), (TDateParts{1997, 3, 5}));
}

TEST(DateTime, ValuesBelowDayOneAndOddDoublesDecodeSafely) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {0.0, 0.5, -0.5, -1.0, -730000.0, -1e300, -inf, nan})
    EXPECT_EQ(DecodeDateValue(v), (TDateParts{0, 0, 0})) << v;
  for (double v : {0.0, -1.0, -6.0, -7.0, -1e300, -inf, nan, 1e300, inf}) {
    const int w = WeekdayOf(v);
    EXPECT_GE(w, 1) << v;
    EXPECT_LE(w, 7) << v;
  }
  // The weekday cycle runs on backwards: day 0 is the Sunday before day 1. Values are cut
  // towards zero, so everything above -1 is day 0.
  EXPECT_EQ(WeekdayOf(0.0), 1);
  EXPECT_EQ(WeekdayOf(-1.0), 1);
  EXPECT_EQ(WeekdayOf(-2.0), 7);
}

TEST(DateTime, DaysAfterTheLastValidDateDecodeIntoLaterYears) {
  EXPECT_EQ(DecodeDateValue(3652060.0), (TDateParts{10000, 1, 1}));
  // Far beyond, the year is held at the last one that 16 bits hold rather than wrapping.
  EXPECT_EQ(DecodeDateValue(1e300), (TDateParts{65535, 12, 31}));
  EXPECT_EQ(DecodeDateValue(std::numeric_limits<double>::infinity()), (TDateParts{65535, 12, 31}));
}

// Every date of years 1 to 9999: encoding gives consecutive day numbers from 1, decoding gives the
// date back, and the weekday advances by one each day.
TEST(DateTime, SweepOverEveryValidDay) {
  std::int64_t expected = 1;
  int weekday = 2;  // 1 January 0001 is a Monday
  for (int y = 1; y <= 9999; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= MonthLength(y, m); ++d, ++expected) {
        const std::optional<TDateTime> v = TryEncodeDateValue(static_cast<std::uint16_t>(y),
                                                              static_cast<std::uint16_t>(m),
                                                              static_cast<std::uint16_t>(d));
        ASSERT_TRUE(v) << y << "-" << m << "-" << d;
        ASSERT_EQ(*v, static_cast<double>(expected)) << y << "-" << m << "-" << d;
        const TDateParts back = DecodeDateValue(*v);
        ASSERT_EQ(back, (TDateParts{static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                                    static_cast<std::uint16_t>(d)}))
            << expected;
        ASSERT_EQ(WeekdayOf(*v), weekday) << y << "-" << m << "-" << d;
        weekday = weekday % 7 + 1;
      }
  EXPECT_EQ(expected - 1, kLastValidDay);
}

}  // namespace
}  // namespace vespra::test
