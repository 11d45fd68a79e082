// ParseDateText over any text and the separators and layouts a settings file can give. Besides
// crashes and undefined behaviour it checks what callers rely on: a result is a whole day inside
// the calendar, the raising form fails exactly when the other one does, its message is at most
// 255 characters, and a date read from a text writes back as a text that reads as the same date.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "picker/datetext/DateText.h"
#include "platform/win/Exception.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_parse_date_text: %s\n", what);
  std::abort();
}

// Layouts that write all three numbers with the separator, so that every date from the year 100
// on reads back; the order of the fields is what the reader takes from them.
constexpr const char* kRoundTripLayouts[] = {"m/d/yyyy", "dd/MM/yyyy", "yyyy/MM/dd", "M/d/yyy"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  vespra::datetext::TDateSettings settings;
  settings.DateSepChar = static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
  const bool randomLayout = in.ConsumeBool();
  const char* fixedLayout = kRoundTripLayouts[in.ConsumeIntegralInRange<std::size_t>(0, 3)];
  settings.ShortDateLayout = randomLayout ? in.ConsumeRandomLengthString(20) : fixedLayout;
  const std::uint16_t clockYear = in.ConsumeIntegral<std::uint16_t>();
  vespra::win::TFixedClock clock({clockYear, in.ConsumeIntegralInRange<std::uint16_t>(1, 12),
                                  in.ConsumeIntegralInRange<std::uint16_t>(1, 28)});
  const std::string text = in.ConsumeRemainingBytesAsString();

  const auto value = vespra::datetext::TryParseDateText(text, settings, clock);
  bool raised = false;
  try {
    const vespra::datetext::TDateTime v = vespra::datetext::ParseDateText(text, settings, clock);
    if (!value || v != *value) Fail("ParseDateText and TryParseDateText disagree");
  } catch (const vespra::win::EConvertError& e) {
    raised = true;
    if (std::string(e.what()).size() > 255) Fail("message longer than 255 characters");
  }
  if (raised != !value.has_value()) Fail("ParseDateText raised for a readable text");
  if (!value) return 0;
  if (*value != std::floor(*value) || *value < 1 ||
      *value > static_cast<double>(vespra::datetext::kLastValidDay))
    Fail("result is not a whole day inside the calendar");

  // Writing the date back and reading it again gives the same date, when the layout writes every
  // field with the separator and the separator is one the reader can tell from a number.
  const char sep = settings.DateSepChar;
  const bool sepReadable = sep != ' ' && !(sep >= '0' && sep <= '9');
  if (!randomLayout && sepReadable && vespra::datetext::DecodeDateValue(*value).Year >= 100) {
    const std::string written = vespra::datetext::FormatDateText(*value, settings);
    const auto again = vespra::datetext::TryParseDateText(written, settings, clock);
    if (!again || *again != *value) Fail("a date read from a text does not read back");
  }
  return 0;
}
