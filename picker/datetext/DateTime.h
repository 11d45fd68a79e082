#pragma once
// The date value and the calendar arithmetic on it. A TDateTime counts days in the proleptic
// Gregorian calendar with 1 January of year 1 as day 1; its fraction is the time of day. Valid
// dates run from 1 January 0001 (day 1) to 31 December 9999 (day 3652059).
#include <cstdint>
#include <optional>

namespace vespra::datetext {

using TDateTime = double;

struct TDateParts {
  std::uint16_t Year = 0;
  std::uint16_t Month = 0;
  std::uint16_t Day = 0;
  friend constexpr bool operator==(const TDateParts&, const TDateParts&) = default;
};

// Half a millisecond, as a part of a day: added before a value is cut to whole days, so that a
// value a hair below midnight counts as the next day.
inline constexpr double kHalfMillisecond = 0.5 / 86'400'000.0;
// The day number of 31 December 9999, the last valid date.
inline constexpr std::int64_t kLastValidDay = 3'652'059;

// Takes any year; true when it is a Gregorian leap year (divisible by 4, and not by 100 unless by
// 400), applied to every year from 1 on.
constexpr bool YearIsLeap(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Takes a year and a month 1 to 12; returns the month's length, 28 to 31. A month outside 1 to 12
// gives 0, so that no caller indexes past the table.
constexpr int MonthLength(int year, int month) {
  constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && YearIsLeap(year) ? 29 : kLengths[month - 1];
}

namespace detail {
// Days in the years before `year` (year >= 1).
constexpr std::int64_t DaysBeforeYear(std::int64_t year) {
  const std::int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}
// The largest day number that decodes into a year that 16 bits can hold (31 December 65535);
// larger values are held there instead of wrapping the year.
inline constexpr std::int64_t kLastDecodableDay = DaysBeforeYear(65536);
}  // namespace detail

// Takes year 1 to 9999, month 1 to 12 and a day within that month; returns the whole-day value of
// that date, or nullopt when any of them is out of range.
constexpr std::optional<TDateTime> TryEncodeDateValue(std::uint16_t year, std::uint16_t month,
                                                      std::uint16_t day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > MonthLength(year, month))
    return std::nullopt;
  std::int64_t dayOfYear = day;
  for (int m = 1; m < month; ++m) dayOfYear += MonthLength(year, m);
  return static_cast<TDateTime>(detail::DaysBeforeYear(year) + dayOfYear);
}

// Takes any value, including negative, infinite or NaN ones; returns its whole day number T: the
// value plus half a millisecond, cut towards zero. NaN gives 0; values past the range of years that
// 16 bits can hold are held at its end, and very negative ones at -kLastDecodableDay.
constexpr std::int64_t DayNumberOf(TDateTime value) {
  const double shifted = value + kHalfMillisecond;
  if (!(shifted == shifted)) return 0;  // NaN
  if (shifted >= static_cast<double>(detail::kLastDecodableDay)) return detail::kLastDecodableDay;
  if (shifted <= -static_cast<double>(detail::kLastDecodableDay))
    return -detail::kLastDecodableDay;
  return static_cast<std::int64_t>(shifted);
}

// Takes a day number; returns its year, month and day. Day numbers of 0 and below give year 0,
// month 0, day 0. The exact inverse of TryEncodeDateValue over 1 January 0001 to 31 December 9999;
// later days decode the same way into years after 9999 (held at 31 December 65535).
constexpr TDateParts DecodeDayNumber(std::int64_t dayNumber) {
  if (dayNumber <= 0) return {};
  if (dayNumber > detail::kLastDecodableDay) dayNumber = detail::kLastDecodableDay;
  std::int64_t t = dayNumber - 1;
  std::int64_t year = 1 + 400 * (t / 146097);
  t %= 146097;
  std::int64_t q = t / 36524, r = t % 36524;
  if (q == 4) {
    q = 3;
    r += 36524;
  }
  year += 100 * q;
  year += 4 * (r / 1461);
  r %= 1461;
  q = r / 365;
  r %= 365;
  if (q == 4) {
    q = 3;
    r += 365;
  }
  year += q;
  // Days of the year before each month, for common and leap years. No month is longer than 31
  // days, so r / 32 + 1 never passes the month sought and at most two steps on reach it.
  constexpr std::int64_t kBefore[2][13] = {
      {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
      {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
  const std::int64_t* before = kBefore[YearIsLeap(static_cast<int>(year)) ? 1 : 0];
  int month = static_cast<int>(r / 32) + 1;
  while (r >= before[month]) ++month;
  return {static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
          static_cast<std::uint16_t>(r - before[month - 1] + 1)};
}

// Takes any value; returns the year, month and day of its whole day number (DayNumberOf). Values
// below day 1 give year 0, month 0, day 0.
constexpr TDateParts DecodeDateValue(TDateTime value) {
  return DecodeDayNumber(DayNumberOf(value));
}

// Takes any value; returns its weekday, 1 = Sunday, 2 = Monday ... 7 = Saturday; day 1 is a Monday.
// Always 1 to 7: day numbers of 0 and below continue the seven-day cycle backwards.
constexpr int WeekdayOf(TDateTime value) {
  const std::int64_t t = DayNumberOf(value);
  return static_cast<int>(((t % 7) + 7) % 7) + 1;
}

}  // namespace vespra::datetext
