#pragma once
// Date settings drawn from fuzz input: separators, layouts of any length and names of any
// length, the way a hand-written settings file or a broken string table could give them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "picker/datetext/DateSettings.h"

namespace vespra::fuzz {

inline std::string Text(FuzzedDataProvider& in, std::size_t maxLength) {
  return in.ConsumeRandomLengthString(maxLength);
}

inline datetext::TDateSettings RandomDateSettings(FuzzedDataProvider& in) {
  datetext::TDateSettings s;
  s.DateSepChar = static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
  s.TimeSepChar = static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
  // Longer than the capacities on purpose: the settings record may be filled by other code than
  // LoadDateSettings, and the conversions must not rely on the cut.
  s.ShortDateLayout = Text(in, 40);
  s.LongDateLayout = Text(in, 60);
  s.AmText = Text(in, 12);
  s.PmText = Text(in, 12);
  s.ShortTimeLayout = Text(in, 30);
  s.LongTimeLayout = Text(in, 40);
  for (std::size_t i = 0; i < s.MonthAbbrevs.size(); ++i) s.MonthAbbrevs[i] = Text(in, 10);
  for (std::size_t i = 0; i < s.MonthFullNames.size(); ++i) s.MonthFullNames[i] = Text(in, 20);
  for (std::size_t i = 0; i < s.DayAbbrevs.size(); ++i) s.DayAbbrevs[i] = Text(in, 10);
  for (std::size_t i = 0; i < s.DayFullNames.size(); ++i) s.DayFullNames[i] = Text(in, 20);
  if (in.ConsumeBool()) s.InvalidDateMessage = Text(in, 300);
  return s;
}

}  // namespace vespra::fuzz
