/*
 * Fills one TDateSettings record from two sources: names and messages from the string table,
 * separators and layouts from the profile. Text values are cut to the field's capacity on the way
 * in, so code that reads the record can rely on those lengths. The time layouts are not read but
 * put together from two integer keys. HeaderDayAbbrev then looks up weekday names in a loaded
 * record.
 */
#include "picker/datetext/DateSettings.h"

#include <string_view>

namespace vespra::datetext {
namespace {

constexpr std::string_view kIntl = "intl";
// GetProfileString reads the text keys into 255-byte buffers, and the two separator keys into
// 2-byte buffers, so that only their first character is read.
constexpr std::size_t kTextBuffer = 255;
constexpr std::size_t kCharBuffer = 2;

// Keeps the first `capacity` characters: "September" cut to 7 is "Septemb".
std::string Cut(std::string s, std::size_t capacity) {
  if (s.size() > capacity) s.resize(capacity);
  return s;
}

char ReadChar(const win::IProfile& profile, std::string_view key, char fallback) {
  // The view covers just the one character of `fallback`, which has no NUL after it.
  const std::string s = profile.GetProfileString(kIntl, key, std::string_view(&fallback, 1),
                                                 kCharBuffer);
  // A key that is present but empty also gives the fallback, so a separator is never missing.
  return s.empty() ? fallback : s.front();
}

// Two limits apply: the read stops at the profile buffer, then the result is cut to the field's
// own capacity.
std::string ReadText(const win::IProfile& profile, std::string_view key,
                     std::string_view fallback, std::size_t capacity) {
  return Cut(profile.GetProfileString(kIntl, key, fallback, kTextBuffer), capacity);
}

}  // namespace

TDateSettings LoadDateSettings(const win::IProfile& profile, const win::IStringTable& strings) {
  TDateSettings s;
  // Ids run on from January, so December is 65472 + 12 - 1 = 65483. Index 0 is left empty.
  for (int month = 1; month <= 12; ++month) {
    s.MonthAbbrevs[month] =
        Cut(strings.LoadString(TDateSettings::kFirstMonthAbbrevId + month - 1),
            TDateSettings::kAbbrevCapacity);
    s.MonthFullNames[month] =
        Cut(strings.LoadString(TDateSettings::kFirstMonthFullNameId + month - 1),
            TDateSettings::kFullNameCapacity);
  }
  // Saturday's short name is 65504 + 7 - 1 = 65510; the full names start at the very next id.
  for (int day = 1; day <= 7; ++day) {
    s.DayAbbrevs[day] = Cut(strings.LoadString(TDateSettings::kFirstDayAbbrevId + day - 1),
                            TDateSettings::kAbbrevCapacity);
    s.DayFullNames[day] = Cut(strings.LoadString(TDateSettings::kFirstDayFullNameId + day - 1),
                              TDateSettings::kFullNameCapacity);
  }
  // A failure must say what went wrong, so a table without the messages keeps the built-in ones.
  if (std::string m = strings.LoadString(TDateSettings::kInvalidDateMessageId); !m.empty())
    s.InvalidDateMessage = std::move(m);
  if (std::string m = strings.LoadString(TDateSettings::kDateEncodeMessageId); !m.empty())
    s.DateEncodeMessage = std::move(m);

  // A fresh record supplies the fallbacks, so the defaults are written down only in the struct.
  const TDateSettings defaults;
  s.DateSepChar = ReadChar(profile, "sDate", defaults.DateSepChar);
  s.ShortDateLayout = ReadText(profile, "sShortDate", defaults.ShortDateLayout,
                               TDateSettings::kShortLayoutCapacity);
  s.LongDateLayout = ReadText(profile, "sLongDate", defaults.LongDateLayout,
                              TDateSettings::kLongLayoutCapacity);
  s.TimeSepChar = ReadChar(profile, "sTime", defaults.TimeSepChar);
  s.AmText = ReadText(profile, "s1159", defaults.AmText, TDateSettings::kAmPmCapacity);
  s.PmText = ReadText(profile, "s2359", defaults.PmText, TDateSettings::kAmPmCapacity);

  const bool leadingZero = profile.GetProfileInt(kIntl, "iTLZero", 0) != 0;
  // A missing iTime reads as 0 and so means the twelve-hour clock.
  const bool twelveHour = profile.GetProfileInt(kIntl, "iTime", 0) == 0;
  const std::string hour = leadingZero ? "hh" : "h";
  const std::string ampm = twelveHour ? " AMPM" : "";
  // With both keys missing this gives "h:mm AMPM", the struct's default; with both set to 1 it
  // gives "hh:mm", and "hh:mm:ss" below.
  s.ShortTimeLayout = Cut(hour + ":mm" + ampm, TDateSettings::kShortLayoutCapacity);
  s.LongTimeLayout = Cut(hour + ":mm:ss" + ampm, TDateSettings::kLongLayoutCapacity);
  return s;
}

// The reference points into `settings` and must not outlive it.
const std::string& HeaderDayAbbrev(const TDateSettings& settings, int startOfWeek, int column) {
  // Each is reduced on its own first, so that no sum can overflow.
  const auto mod7 = [](int v) { return ((v % 7) + 7) % 7; };
  // For a week starting on Monday (1), column 6 gives (1 + 6) % 7 = 0, so DayAbbrevs[1], Sunday. A
  // negative value wraps too: -1 % 7 is -1 in C++, and adding 7 makes it 6.
  const int weekday = (mod7(startOfWeek) + mod7(column)) % 7;
  return settings.DayAbbrevs[weekday + 1];
}

}  // namespace vespra::datetext
