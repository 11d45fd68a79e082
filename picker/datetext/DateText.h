#pragma once
// The date text: a date value written in, and read back from, the short date layout of the date
// settings. Texts are code page 1252 bytes of at most 255 characters. Every operation takes the
// settings (and, where the current date matters, a clock) as its arguments; the dialogs pass the
// application's (vcl::TServices).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "picker/datetext/DateSettings.h"
#include "picker/datetext/DateTime.h"
#include "platform/win/Clock.h"
#include "platform/win/ShortString.h"

namespace vespra::datetext {

// Every text given or taken is cut after this many characters.
inline constexpr std::size_t kMaxDateText = win::kShortStringLength;

// Renders `value` by the date layout `layout` (elements d, m, y, h, n, s, t, am/pm, a/p, ampm, c,
// /, :, quoted text). An element that refers to a layout already being rendered (ddddd or c inside
// the short date layout, and so on) appends nothing. Values below day 1 show year 0 with empty
// names; negative values show time 0.
std::string FormatDateLayout(std::string_view layout, TDateTime value,
                             const TDateSettings& settings);
// Renders `value` in the short date layout; when that layout is empty, as the c element.
std::string FormatDateText(TDateTime value, const TDateSettings& settings);

// Reads a date text of two or three numbers separated by DateSepChar, in the field order of the
// short date layout; nullopt when the text is not a valid date. A two-digit year (below 100) of the
// three-number form is placed in the hundred years that end 20 years after the clock's year; a text
// of two numbers takes the clock's year. Only the first 255 characters of `text` are read.
std::optional<TDateTime> TryParseDateText(std::string_view text, const TDateSettings& settings,
                                          const win::IClock& clock);
// The same; a text that is not a valid date raises EConvertError with InvalidDateMessage, "%s"
// replaced by the text.
TDateTime ParseDateText(std::string_view text, const TDateSettings& settings,
                        const win::IClock& clock);

// The raising form of TryEncodeDateValue: a date outside the calendar raises EConvertError with
// DateEncodeMessage.
TDateTime EncodeDateValue(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                          const TDateSettings& settings);
// Today's date of `clock` as a whole-day value; raises EConvertError when the clock gives a date
// outside the calendar.
TDateTime TodayDate(const TDateSettings& settings, const win::IClock& clock);

}  // namespace vespra::datetext
