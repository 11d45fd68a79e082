// The stored-layout reader over any text: parsed, then read into a fresh form. A layout that
// cannot be read must fail with the class library's own exceptions (EReadError, or a property
// setter's Exception); anything else escaping, a crash, a leak or a hang is a finding.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/vcl/LayoutReader.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"
#include "platform/win/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vespra::vcl;
  // One application object for the whole run, as in the library; it is never shown.
  static TApplication* application = new TApplication();
  (void)application;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TLayoutObject layout;
  try {
    layout = ParseLayout(text);
  } catch (const EReadError&) {
    return 0;
  }
  auto form = std::make_unique<TForm>(nullptr);
  try {
    ReadLayout(layout, *form);
  } catch (const vespra::Exception&) {
  }
  return 0;
}
