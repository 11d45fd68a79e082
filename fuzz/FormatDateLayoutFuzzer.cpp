// FormatDateLayout over any layout, any settings (layouts that name each other included) and any
// date value, NaN and infinities included. It must end, and every result is at most 255
// characters long.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSettings.h"
#include "picker/datetext/DateText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const vespra::datetext::TDateSettings settings = vespra::fuzz::RandomDateSettings(in);
  vespra::datetext::TDateTime value;
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: value = in.ConsumeIntegralInRange<std::int64_t>(-10, 3'700'000); break;
    case 1: value = in.ConsumeFloatingPointInRange<double>(-1e7, 1e7); break;
    default: value = in.ConsumeFloatingPoint<double>(); break;  // NaN and infinities too
  }
  const std::string layout = in.ConsumeRemainingBytesAsString();
  const std::string a = vespra::datetext::FormatDateLayout(layout, value, settings);
  const std::string b = vespra::datetext::FormatDateText(value, settings);
  if (a.size() > vespra::datetext::kMaxDateText || b.size() > vespra::datetext::kMaxDateText) {
    std::fprintf(stderr, "fuzz_format_date_layout: a result of %zu characters\n",
                 a.size() > b.size() ? a.size() : b.size());
    std::abort();
  }
  return 0;
}
