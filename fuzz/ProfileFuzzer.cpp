// The WIN.INI reader over any file contents, then the date settings read from it. Checks what the
// rest of the library relies on: a string never longer than its buffer allows, every settings
// field within its capacity, and the date text of the settings within 255 characters.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "picker/datetext/DateText.h"
#include "platform/win/Profile.h"
#include "platform/win/StringTable.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_profile: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string section = in.ConsumeRandomLengthString(12);
  const std::string key = in.ConsumeRandomLengthString(12);
  const std::size_t bufferSize = in.ConsumeIntegralInRange<std::size_t>(0, 300);
  const std::string text = in.ConsumeRemainingBytesAsString();

  const auto profile = vespra::win::TIniProfile::FromText(text);
  const std::string value = profile.GetProfileString(section, key, "default", bufferSize);
  if (value.size() > (bufferSize ? bufferSize - 1 : 0)) Fail("value longer than its buffer");
  (void)profile.GetProfileInt(section, key, -7);
  (void)profile.GetProfileInt("intl", "iTime", 0);

  static const vespra::win::TStringTable noStrings({});
  const vespra::datetext::TDateSettings s = vespra::datetext::LoadDateSettings(profile, noStrings);
  if (s.ShortDateLayout.size() > s.kShortLayoutCapacity ||
      s.LongDateLayout.size() > s.kLongLayoutCapacity || s.AmText.size() > s.kAmPmCapacity ||
      s.PmText.size() > s.kAmPmCapacity || s.ShortTimeLayout.size() > s.kShortLayoutCapacity ||
      s.LongTimeLayout.size() > s.kLongLayoutCapacity)
    Fail("a settings field over its capacity");
  const vespra::win::TFixedClock clock({1997, 3, 5});
  const std::string today = vespra::datetext::FormatDateText(vespra::datetext::TodayDate(s, clock), s);
  if (today.size() > vespra::datetext::kMaxDateText) Fail("date text over 255 characters");
  (void)vespra::datetext::TryParseDateText(today, s, clock);
  return 0;
}
