// The whole date-picker dialog under random input: any headless script (keys, typing, clicks
// anywhere, closes, waits) against a call with any week start, auto-close value and buffer
// contents, through the same path as CALEND. The call must return, and the buffer must either be
// exactly as it was (the run ended without the dialog closing) or hold a NUL within its 256
// bytes; a crash, undefined behaviour, a leak or a hang is a finding.
// Scripts that would write files (shot, screen) are skipped.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "picker/Library.h"
#include "platform/display/headless/HeadlessDisplay.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("VESPRA_BACKEND", "headless", 1);
  setenv("VESPRA_WIN_INI", "/nonexistent/vespra-fuzz/win.ini", 1);
  unsetenv("VESPRA_STATUS_FD");
  vespra::picker::StartLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto week = in.ConsumeIntegral<std::uint16_t>();
  const auto autoClose = in.ConsumeIntegral<std::uint16_t>();
  char buffer[256];
  const std::string text = in.ConsumeRandomLengthString(300);
  std::memset(buffer, 0, sizeof buffer);
  std::memcpy(buffer, text.data(), text.size() < sizeof buffer ? text.size() : sizeof buffer);
  const std::string script = in.ConsumeRemainingBytesAsString();

  const auto steps = vespra::display::ParseScript(script, nullptr);
  if (!steps) return 0;
  for (const auto& s : *steps)
    if (s.Kind == vespra::display::TScriptStep::TKind::Shot ||
        s.Kind == vespra::display::TScriptStep::TKind::Screen)
      return 0;
  if (script.find('\0') != std::string::npos) return 0;  // the environment cannot hold it
  setenv("VESPRA_INPUT", script.c_str(), 1);
  char before[sizeof buffer];
  std::memcpy(before, buffer, sizeof buffer);
  vespra::picker::PickDate(buffer, week, autoClose);
  if (std::memcmp(before, buffer, sizeof buffer) != 0 && !std::memchr(buffer, 0, sizeof buffer)) {
    std::fprintf(stderr, "fuzz_dialog_input: the buffer was written without a NUL\n");
    std::abort();
  }
  return 0;
}
