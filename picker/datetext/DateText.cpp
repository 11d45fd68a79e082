#include "picker/datetext/DateText.h"

#include <cmath>

#include "platform/win/Exception.h"

namespace vespra::datetext {

using win::EConvertError;
namespace {

// The layouts of the settings that an element can render in place. Each is rendered at most once
// on the stack of one rendering, which is what keeps self-referring layouts finite.
enum class TLayoutRef : unsigned { ShortDate = 1, LongDate = 2, ShortTime = 4, LongTime = 8 };

struct TClockTime {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

// The time of day of a value. Negative values (and NaN or infinite ones) are shown at time 0:
// their fraction would otherwise count backwards from midnight into negative clock digits.
TClockTime TimeOf(TDateTime value) {
  const double shifted = value + kHalfMillisecond;
  if (!std::isfinite(shifted) || shifted < 0) return {};
  long long ms = static_cast<long long>((shifted - std::floor(shifted)) * 86'400'000.0);
  if (ms < 0) ms = 0;
  if (ms > 86'399'999) ms = 86'399'999;
  const int minuteOfDay = static_cast<int>(ms / 60'000);
  return {minuteOfDay / 60, minuteOfDay % 60, static_cast<int>(ms % 60'000 / 1000)};
}

constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `layout` holds, at `pos`, the text `word` compared without regard to case.
bool StartsWithNoCase(std::string_view layout, std::size_t pos, std::string_view word) {
  if (layout.size() - pos < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (Upper(layout[pos + k]) != Upper(word[k])) return false;
  return true;
}

// The position just past the quoted text that opens at `pos`; an unclosed quote runs to the end.
std::size_t PastQuote(std::string_view layout, std::size_t pos) {
  const std::size_t close = layout.find(layout[pos], pos + 1);
  return close == std::string_view::npos ? layout.size() : close + 1;
}

// An hour element is on the 12-hour clock when, from `pos` on, an a or A outside quotes comes
// before the next h or H.
bool TwelveHourFrom(std::string_view layout, std::size_t pos) {
  while (pos < layout.size()) {
    const char c = layout[pos];
    if (c == '\'' || c == '"') {
      pos = PastQuote(layout, pos);
      continue;
    }
    if (c == 'a' || c == 'A') return true;
    if (c == 'h' || c == 'H') return false;
    ++pos;
  }
  return false;
}

class TRenderer {
 public:
  TRenderer(const TDateSettings& settings, TDateTime value)
      : Settings_(settings), Value_(value), Date_(DecodeDateValue(value)),
        // A value below day 1 has no weekday name, as it has no month name.
        Weekday_(Date_.Year == 0 ? 0 : WeekdayOf(value)) {}

  std::string Take() { return std::move(Out_); }

  // Renders a layout of the settings in place, or appends nothing when it is already being
  // rendered further up.
  void RenderRef(TLayoutRef ref) {
    const unsigned bit = static_cast<unsigned>(ref);
    if (InProgress_ & bit) return;
    InProgress_ |= bit;
    Render(LayoutOf(ref));
    InProgress_ &= ~bit;
  }

  void Render(std::string_view layout) {
    char lastLetter = 0;  // upper case; m after h reads as minutes
    std::size_t i = 0;
    while (i < layout.size() && !Full()) {
      const char c = layout[i];
      if (c == '\'' || c == '"') {
        const std::size_t close = layout.find(c, i + 1);
        if (close == std::string_view::npos) {  // an unclosed quote runs to the end
          Append(layout.substr(i + 1));
          break;
        }
        Append(layout.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      if (!IsAsciiLetter(c)) {
        AppendChar(c == '/' ? Settings_.DateSepChar : c == ':' ? Settings_.TimeSepChar : c);
        ++i;
        continue;
      }
      std::size_t run = 1;
      while (i + run < layout.size() && layout[i + run] == c) ++run;
      char token = Upper(c);
      if (token == 'M' && lastLetter == 'H') token = 'N';
      std::size_t used = run;
      switch (token) {
        case 'D':
          RenderDay(run);
          break;
        case 'M':
          RenderMonth(run);
          break;
        case 'Y':
          if (run <= 2)
            AppendNumber(Date_.Year % 100, 2);
          else
            AppendNumber(Date_.Year, 4);
          break;
        case 'H': {
          int hour = Time().Hour;
          if (TwelveHourFrom(layout, i + run)) {
            hour %= 12;
            if (hour == 0) hour = 12;
          }
          AppendNumber(hour, run >= 2 ? 2 : 1);
          break;
        }
        case 'N':
          AppendNumber(Time().Minute, run >= 2 ? 2 : 1);
          break;
        case 'S':
          AppendNumber(Time().Second, run >= 2 ? 2 : 1);
          break;
        case 'T':
          RenderRef(run == 1 ? TLayoutRef::ShortTime : TLayoutRef::LongTime);
          break;
        case 'C':
          RenderCurrent();
          break;
        case 'A':
          used = RenderAmPm(layout, i);
          break;
        default:
          Append(layout.substr(i, run));
          break;
      }
      lastLetter = token;
      i += used;
    }
  }

 private:
  std::string_view LayoutOf(TLayoutRef ref) const {
    switch (ref) {
      case TLayoutRef::ShortDate:
        return Settings_.ShortDateLayout;
      case TLayoutRef::LongDate:
        return Settings_.LongDateLayout;
      case TLayoutRef::ShortTime:
        return Settings_.ShortTimeLayout;
      case TLayoutRef::LongTime:
        return Settings_.LongTimeLayout;
    }
    return {};
  }

  void RenderDay(std::size_t run) {
    switch (run) {
      case 1:
      case 2:
        AppendNumber(Date_.Day, static_cast<int>(run));
        break;
      case 3:
        Append(Settings_.DayAbbrevs[Weekday_]);
        break;
      case 4:
        Append(Settings_.DayFullNames[Weekday_]);
        break;
      case 5:
        RenderRef(TLayoutRef::ShortDate);
        break;
      default:
        RenderRef(TLayoutRef::LongDate);
        break;
    }
  }

  void RenderMonth(std::size_t run) {
    if (run <= 2)
      AppendNumber(Date_.Month, static_cast<int>(run));
    else if (run == 3)
      Append(Settings_.MonthAbbrevs[Date_.Month]);
    else
      Append(Settings_.MonthFullNames[Date_.Month]);
  }

  // The c element: the short date, and the long time when the value has at least a whole second.
  // Met inside the short date layout's own rendering, it appends nothing at all.
  void RenderCurrent() {
    if (InProgress_ & static_cast<unsigned>(TLayoutRef::ShortDate)) return;
    RenderRef(TLayoutRef::ShortDate);
    const bool hasTime = Time().Hour != 0 || Time().Minute != 0 || Time().Second != 0;
    if (hasTime && !(InProgress_ & static_cast<unsigned>(TLayoutRef::LongTime))) {
      AppendChar(' ');
      RenderRef(TLayoutRef::LongTime);
    }
  }

  // The am/pm forms, tried in the order am/pm, a/p, ampm; returns how many characters it used.
  std::size_t RenderAmPm(std::string_view layout, std::size_t i) {
    const bool pm = Time().Hour >= 12;
    if (StartsWithNoCase(layout, i, "am/pm")) {
      Append(layout.substr(pm ? i + 3 : i, 2));
      return 5;
    }
    if (StartsWithNoCase(layout, i, "a/p")) {
      AppendChar(layout[pm ? i + 2 : i]);
      return 3;
    }
    if (StartsWithNoCase(layout, i, "ampm")) {
      Append(pm ? Settings_.PmText : Settings_.AmText);
      return 4;
    }
    AppendChar(layout[i]);
    return 1;
  }

  bool Full() const { return Out_.size() >= kMaxDateText; }
  void Append(std::string_view s) { Out_.append(s.substr(0, kMaxDateText - Out_.size())); }
  void AppendChar(char c) {
    if (!Full()) Out_.push_back(c);
  }
  // Appends n in decimal with at least minDigits digits (at most 4), leading zeros first.
  void AppendNumber(unsigned n, int minDigits) {
    char digits[12];
    char* p = digits + sizeof digits;
    do {
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    while (digits + sizeof digits - p < minDigits) *--p = '0';
    Append(std::string_view(p, static_cast<std::size_t>(digits + sizeof digits - p)));
  }

  // Most layouts hold no time element, so the time of day is worked out only when one asks.
  const TClockTime& Time() {
    if (!Time_) Time_ = TimeOf(Value_);
    return *Time_;
  }

  const TDateSettings& Settings_;
  const TDateTime Value_;
  const TDateParts Date_;
  const int Weekday_;
  std::optional<TClockTime> Time_;
  unsigned InProgress_ = 0;
  std::string Out_;
};

enum class TFieldOrder { MonthDayYear, DayMonthYear, YearMonthDay };

TFieldOrder FieldOrderOf(std::string_view layout) {
  for (char c : layout) {
    switch (Upper(c)) {
      case 'D':
        return TFieldOrder::DayMonthYear;
      case 'M':
        return TFieldOrder::MonthDayYear;
      case 'Y':
        return TFieldOrder::YearMonthDay;
      default:
        break;
    }
  }
  return TFieldOrder::MonthDayYear;
}

// A year given with two digits is taken in the hundred years that end 20 years after the current
// year (in 2026: 1947 to 2046), so that dates of this century written as "yy" read back as they
// were written.
int WindowTwoDigitYear(int twoDigits, int currentYear) {
  const int last = currentYear + 20;
  return last - (((last - twoDigits) % 100) + 100) % 100;
}

class TScanner {
 public:
  explicit TScanner(std::string_view text) : Text_(text) {}
  // Blanks are spaces only; tabs and other white space are not accepted.
  void SkipBlanks() {
    while (Pos_ < Text_.size() && Text_[Pos_] == ' ') ++Pos_;
  }
  // Digits are taken while the value read so far is below 1000, so a number is at most 9999.
  std::optional<int> Number() {
    SkipBlanks();
    if (Pos_ >= Text_.size() || !IsDigit(Text_[Pos_])) return std::nullopt;
    int value = 0;
    while (Pos_ < Text_.size() && IsDigit(Text_[Pos_]) && value < 1000)
      value = value * 10 + (Text_[Pos_++] - '0');
    return value;
  }
  bool Separator(char sep) {
    SkipBlanks();
    if (Pos_ < Text_.size() && Text_[Pos_] == sep) {
      ++Pos_;
      return true;
    }
    return false;
  }
  bool AtEnd() {
    SkipBlanks();
    return Pos_ == Text_.size();
  }

 private:
  std::string_view Text_;
  std::size_t Pos_ = 0;
};

std::string WithText(std::string message, std::string_view text) {
  if (const std::size_t at = message.find("%s"); at != std::string::npos)
    message.replace(at, 2, text);
  return message;
}

}  // namespace

std::string FormatDateLayout(std::string_view layout, TDateTime value,
                             const TDateSettings& settings) {
  TRenderer renderer(settings, value);
  renderer.Render(layout);
  return renderer.Take();
}

std::string FormatDateText(TDateTime value, const TDateSettings& settings) {
  TRenderer renderer(settings, value);
  if (settings.ShortDateLayout.empty())
    renderer.Render("c");
  else
    renderer.RenderRef(TLayoutRef::ShortDate);
  return renderer.Take();
}

std::optional<TDateTime> TryParseDateText(std::string_view text, const TDateSettings& settings,
                                          const win::IClock& clock) {
  TScanner scan(text.substr(0, kMaxDateText));
  const std::optional<int> first = scan.Number();
  if (!first || !scan.Separator(settings.DateSepChar)) return std::nullopt;
  const std::optional<int> second = scan.Number();
  if (!second) return std::nullopt;
  const TFieldOrder order = FieldOrderOf(settings.ShortDateLayout);
  int year, month, day;
  if (scan.Separator(settings.DateSepChar)) {
    const std::optional<int> third = scan.Number();
    if (!third) return std::nullopt;
    switch (order) {
      case TFieldOrder::MonthDayYear:
        month = *first, day = *second, year = *third;
        break;
      case TFieldOrder::DayMonthYear:
        day = *first, month = *second, year = *third;
        break;
      case TFieldOrder::YearMonthDay:
        year = *first, month = *second, day = *third;
        break;
    }
    if (year < 100) year = WindowTwoDigitYear(year, clock.LocalDate().Year);
  } else {
    year = clock.LocalDate().Year;
    if (order == TFieldOrder::DayMonthYear)
      day = *first, month = *second;
    else
      month = *first, day = *second;
  }
  if (!scan.AtEnd()) return std::nullopt;
  if (year < 1 || year > 9999) return std::nullopt;
  return TryEncodeDateValue(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                            static_cast<std::uint16_t>(day));
}

TDateTime ParseDateText(std::string_view text, const TDateSettings& settings,
                        const win::IClock& clock) {
  if (const std::optional<TDateTime> value = TryParseDateText(text, settings, clock)) return *value;
  throw EConvertError(WithText(settings.InvalidDateMessage, text));
}

TDateTime EncodeDateValue(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                          const TDateSettings& settings) {
  if (const std::optional<TDateTime> value = TryEncodeDateValue(year, month, day)) return *value;
  throw EConvertError(settings.DateEncodeMessage);
}

TDateTime TodayDate(const TDateSettings& settings, const win::IClock& clock) {
  const win::TLocalDate today = clock.LocalDate();
  return EncodeDateValue(today.Year, today.Month, today.Day, settings);
}

}  // namespace vespra::datetext
