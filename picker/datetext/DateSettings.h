#pragma once
// The settings that shape the date text: separators and layouts from the [intl] section of the
// profile, month and weekday names and two messages from the edition's string table. The library
// reads them once, when it loads, into the services record of its application object.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win/Profile.h"
#include "platform/win/StringTable.h"

namespace vespra::datetext {

struct TDateSettings {
  // Capacities: a longer value is cut to its first characters when the settings are loaded.
  static constexpr std::size_t kShortLayoutCapacity = 15;
  static constexpr std::size_t kLongLayoutCapacity = 31;
  static constexpr std::size_t kAmPmCapacity = 7;
  static constexpr std::size_t kAbbrevCapacity = 7;
  static constexpr std::size_t kFullNameCapacity = 15;

  // String ids of the edition's table.
  static constexpr std::uint16_t kFirstMonthAbbrevId = 65472;    // to 65483, January first
  static constexpr std::uint16_t kFirstMonthFullNameId = 65488;  // to 65499
  static constexpr std::uint16_t kFirstDayAbbrevId = 65504;      // to 65510, Sunday first
  static constexpr std::uint16_t kFirstDayFullNameId = 65511;    // to 65517
  static constexpr std::uint16_t kInvalidDateMessageId = 65410;
  static constexpr std::uint16_t kDateEncodeMessageId = 65414;

  // The defaults are those of a profile without any [intl] key.
  char DateSepChar = '/';
  std::string ShortDateLayout = "m/d/yy";
  std::string LongDateLayout = "mmmm d, yyyy";
  char TimeSepChar = ':';
  std::string AmText = "am";
  std::string PmText = "pm";
  std::string ShortTimeLayout = "h:mm AMPM";
  std::string LongTimeLayout = "h:mm:ss AMPM";

  // Names are indexed from 1 (January, Sunday); index 0 stays empty, and is what a value below
  // day 1 (year 0, month 0) shows.
  std::array<std::string, 13> MonthAbbrevs;
  std::array<std::string, 13> MonthFullNames;
  std::array<std::string, 8> DayAbbrevs;
  std::array<std::string, 8> DayFullNames;

  // The message of a date text that cannot be read; "%s" stands for the text.
  std::string InvalidDateMessage = "'%s' is not a valid date";
  // The message of a date outside the calendar.
  std::string DateEncodeMessage = "Invalid argument to date encode";
};

// Reads the [intl] keys sDate, sShortDate, sLongDate, sTime, s1159, s2359, iTLZero and iTime from
// `profile` and the names and messages from `strings`, cutting each to its capacity. A missing key
// gives its default; a missing name is empty; a missing message keeps the default text above, so
// that a failure never carries an empty message. Never fails.
TDateSettings LoadDateSettings(const win::IProfile& profile, const win::IStringTable& strings);

// The weekday name shown in column `column` (0 to 6, left to right) of the month grid's header row
// when the week starts on `startOfWeek` (0 = Sunday to 6): DayAbbrevs[((startOfWeek + column)
// mod 7) + 1]. Any value is taken modulo 7.
const std::string& HeaderDayAbbrev(const TDateSettings& settings, int startOfWeek, int column);

}  // namespace vespra::datetext
