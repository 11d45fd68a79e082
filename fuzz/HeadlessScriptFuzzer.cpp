// The headless input script (VESPRA_INPUT) over any text. A script either parses, or is refused
// with a message; a parsed script is then played against a dialog window until it runs out,
// which must happen: every step is delivered in a bounded number of events. Scripts that would
// write files (shot, screen) are parsed but not played, so the fuzzer writes nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/display/headless/HeadlessDisplay.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_headless_script: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vespra::display;
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto steps = ParseScript(script, &error);
  if (!steps) {
    if (error.empty()) Fail("a script refused without a message");
    return 0;
  }
  for (const TScriptStep& s : *steps)
    if (s.Kind == TScriptStep::TKind::Shot || s.Kind == TScriptStep::TKind::Screen) return 0;

  THeadlessDisplay display({640, 480});
  TWindowSpec window;
  window.Bounds = vespra::gfx::TRect::Sized(200, 99, 300, 200);
  window.Title = "fuzz";
  const TWindowId w = display.OpenWindow(window);
  display.Show(w);
  std::string addError;
  if (!display.AddScript(script, &addError)) Fail("AddScript refused a script that parses");
  TEvent e;
  // A step gives a handful of events at most (a click: move, press, release; a key: down, char,
  // up; typed text: that for each character, with the window's own focus and expose events on
  // top); anything far beyond that means the script no longer runs out.
  std::size_t limit = 64;
  for (const TScriptStep& s : *steps)
    limit += s.Kind == TScriptStep::TKind::Type ? 8 * s.Text.size() + 8 : 16;
  std::size_t n = 0;
  while (display.WaitEvent(e) == TWaitResult::Event)
    if (++n > limit) Fail("the script does not run out");
  return 0;
}
