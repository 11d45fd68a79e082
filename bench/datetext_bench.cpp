// The date text beside the C library: FormatDateText against strftime and ParseDateText against
// strptime, on the same dates and the same layout ("dd/mm/yyyy" is "%d/%m/%Y"). The C library is
// given its broken-down time ready made, so its side measures the text work alone.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "picker/datetext/DateText.h"

namespace {

// Every list below has exactly this many entries, so an index taken modulo this number is in range
// without a size check.
constexpr std::size_t kDates = 4096;

// Dates spread over 1950 to 2045, the same for every benchmark.
std::vector<vespra::datetext::TDateTime> Dates() {
  std::vector<vespra::datetext::TDateTime> dates;
  const vespra::datetext::TDateTime first = *vespra::datetext::TryEncodeDateValue(1950, 1, 1);
  // 8527 and 35000 share no factor, so the 4096 offsets are all different while neighbours lie far
  // apart: 0, 8527, 17054, 25581, 34108, then 42635 wraps to 7635. The largest possible offset,
  // 34999 days, still falls in 2045.
  for (std::size_t i = 0; i < kDates; ++i) dates.push_back(first + static_cast<double>(i * 8527 % 35000));
  return dates;
}

std::vector<std::tm> BrokenDown(const std::vector<vespra::datetext::TDateTime>& dates) {
  std::vector<std::tm> out;
  for (vespra::datetext::TDateTime v : dates) {
    const vespra::datetext::TDateParts p = vespra::datetext::DecodeDateValue(v);
    std::tm tm{};
    // The C structure counts years from 1900 and months from 0, so December 2026 becomes 126 and
    // 11.
    tm.tm_year = p.Year - 1900;
    tm.tm_mon = p.Month - 1;
    tm.tm_mday = p.Day;
    // C has Sunday as 0, hence the one taken off. Only the format with day names reads this field;
    // the day of the year stays 0 because neither format asks for it.
    tm.tm_wday = vespra::datetext::WeekdayOf(v) - 1;
    out.push_back(tm);
  }
  return out;
}

vespra::datetext::TDateSettings Settings() {
  vespra::datetext::TDateSettings s;
  s.ShortDateLayout = "dd/mm/yyyy";
  return s;
}

// Makes the input of both parsing benchmarks ahead of their timed loops, so that they read the
// same strings and no formatting is timed with them.
std::vector<std::string> Texts(const std::vector<vespra::datetext::TDateTime>& dates) {
  std::vector<std::string> texts;
  const vespra::datetext::TDateSettings s = Settings();
  for (vespra::datetext::TDateTime v : dates) texts.push_back(vespra::datetext::FormatDateText(v, s));
  return texts;
}

void BM_FormatDateText(benchmark::State& state) {
  const vespra::datetext::TDateSettings settings = Settings();
  const std::vector<vespra::datetext::TDateTime> dates = Dates();
  std::size_t i = 0;
  for (auto _ : state) {
    // The string is created and destroyed within the timed pass, so its cost counts, whereas the
    // strftime loop reuses one stack buffer.
    std::string text = vespra::datetext::FormatDateText(dates[i++ % kDates], settings);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatDateText);

void BM_strftime(benchmark::State& state) {
  const std::vector<std::tm> tms = BrokenDown(Dates());
  std::size_t i = 0;
  char buffer[256];
  for (auto _ : state) {
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%d/%m/%Y", &tms[i++ % kDates]);
    benchmark::DoNotOptimize(n);
    // Handing over the buffer as well as the length keeps the compiler from treating the written
    // text as unused.
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_strftime);

void BM_ParseDateText(benchmark::State& state) {
  // A fixed date instead of the real clock, so the work cannot vary with the day of the run.
  const vespra::win::TFixedClock clock({2026, 12, 22});
  const vespra::datetext::TDateSettings settings = Settings();
  const std::vector<std::string> texts = Texts(Dates());
  std::size_t i = 0;
  for (auto _ : state) {
    const vespra::datetext::TDateTime v =
        vespra::datetext::ParseDateText(texts[i++ % kDates], settings, clock);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_ParseDateText);

void BM_strptime(benchmark::State& state) {
  const std::vector<std::string> texts = Texts(Dates());
  std::size_t i = 0;
  for (auto _ : state) {
    // strptime sets only the fields its format names, so each pass starts from a zeroed structure;
    // that clearing is part of the measured time.
    std::tm tm{};
    const char* end = strptime(texts[i++ % kDates].c_str(), "%d/%m/%Y", &tm);
    benchmark::DoNotOptimize(end);
    benchmark::DoNotOptimize(tm);
  }
}
BENCHMARK(BM_strptime);

// The default layout, with names, for scale.
void BM_FormatDateText_Names(benchmark::State& state) {
  vespra::datetext::TDateSettings s;
  s.ShortDateLayout = "dddd d mmmm yyyy";
  // The first entry is a filler that puts Sunday at index 1, as January is in the list of months.
  s.DayFullNames = {"", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  s.MonthFullNames = {"", "January", "February", "March", "April", "May", "June", "July",
                      "August", "September", "October", "November", "December"};
  const std::vector<vespra::datetext::TDateTime> dates = Dates();
  std::size_t i = 0;
  for (auto _ : state) {
    std::string text = vespra::datetext::FormatDateText(dates[i++ % kDates], s);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatDateText_Names);

void BM_strftime_Names(benchmark::State& state) {
  const std::vector<std::tm> tms = BrokenDown(Dates());
  std::size_t i = 0;
  char buffer[256];
  for (auto _ : state) {
    // A program starts in the C locale, so the names are the English ones that the previous
    // benchmark lists by hand. %e pads a one-digit day with a space: the first date gives "Sunday
    // 1 January 1950".
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%A %e %B %Y", &tms[i++ % kDates]);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_strftime_Names);

}  // namespace

BENCHMARK_MAIN();
