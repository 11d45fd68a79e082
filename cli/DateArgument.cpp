#include "cli/DateArgument.h"

#include <array>
#include <cstdint>
#include <optional>

#include "picker/datetext/DateText.h"
#include "picker/datetext/DateTime.h"

namespace vespra::cli {
namespace {

struct TIsoDate {
  int Year, Month, Day;
};

// YYYY-MM-DD exactly: four, two and two digits, nothing before or after, a date of the calendar.
std::optional<TIsoDate> ReadIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
  if (!year || !month || !day) return std::nullopt;
  if (!datetext::TryEncodeDateValue(std::uint16_t(*year), std::uint16_t(*month), std::uint16_t(*day)))
    return std::nullopt;
  return TIsoDate{*year, *month, *day};
}

// The date as the layout's reader takes it. The reader alone knows which field order the layout
// gives, so each order is written out and the one it reads back as this very date is taken (when
// two do, day and month are equal and either is right). A date the reader cannot be given (a
// year before 100 is read as a two-digit year; a blank separator reads nothing) has none.
std::optional<std::string> InLayoutNumbers(const TIsoDate& date, const datetext::TDateSettings& settings,
                                           const win::IClock& clock) {
  const std::string sep(1, settings.DateSepChar);
  const std::string y = std::to_string(date.Year), m = std::to_string(date.Month),
                    d = std::to_string(date.Day);
  const std::array<std::string, 3> orders = {m + sep + d + sep + y, d + sep + m + sep + y,
                                             y + sep + m + sep + d};
  const datetext::TDateTime wanted = *datetext::TryEncodeDateValue(std::uint16_t(date.Year), std::uint16_t(date.Month),
                                               std::uint16_t(date.Day));
  for (const std::string& text : orders)
    if (datetext::TryParseDateText(text, settings, clock) == wanted) return text;
  return std::nullopt;
}

std::string LayoutName(const datetext::TDateSettings& settings) {
  return "'" + settings.ShortDateLayout + "' (numbers separated by '" +
         std::string(1, settings.DateSepChar) + "')";
}

}  // namespace

TDateArgument ReadDateArgument(std::string_view text, const datetext::TDateSettings& settings,
                               const win::IClock& clock) {
  const std::string given(text);
  if (text.empty() || datetext::TryParseDateText(text, settings, clock)) return {given, {}};
  if (const std::optional<TIsoDate> iso = ReadIsoDate(text)) {
    if (std::optional<std::string> numbers = InLayoutNumbers(*iso, settings, clock))
      return {*numbers, {}};
    return {given, "--date '" + given + "' cannot be given to the dialog in the layout " +
                       LayoutName(settings) + "; it starts on today"};
  }
  return {given, "--date '" + given + "' is neither a date in the layout " + LayoutName(settings) +
                     " nor an ISO date such as 2026-03-05; the dialog starts on today"};
}

}  // namespace vespra::cli
