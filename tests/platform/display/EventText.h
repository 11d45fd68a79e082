#pragma once
// One line for an event, the same in the headless tests and in the window probe's log, so that a
// test can say what it expects in the words it reads.
#include <string>

#include "platform/display/Display.h"

namespace vespra::test {

inline std::string EventText(const display::TEvent& e) {
  static const char* const kNames[] = {"KeyDown", "KeyUp",   "Char",    "MouseDown", "MouseMove", "MouseUp",
                                       "MouseLeave", "Close", "Expose", "FocusIn",   "FocusOut",  "Timer"};
  std::string s = std::string(kNames[int(e.Type)]) + " w" + std::to_string(e.Window);
  switch (e.Type) {
    case display::TEventType::KeyDown:
    case display::TEventType::KeyUp: s += " key=" + std::to_string(e.Key); break;
    case display::TEventType::Char: s += " char=" + std::to_string(int(e.Char)); break;
    case display::TEventType::MouseDown:
    case display::TEventType::MouseMove:
    case display::TEventType::MouseUp:
      if (e.Type != display::TEventType::MouseMove && e.Button != display::TMouseButton::Left)
        s += e.Button == display::TMouseButton::Right ? " right" : " middle";
      s += " " + std::to_string(e.X) + "," + std::to_string(e.Y);
      if (e.DoubleClick) s += " double";
      break;
    case display::TEventType::Timer: s += " id=" + std::to_string(e.TimerId); break;
    default: break;
  }
  if (e.Shift & display::ssShift) s += " +shift";
  if (e.Shift & display::ssCtrl) s += " +ctrl";
  if (e.Shift & display::ssAlt) s += " +alt";
  return s;
}

// The probe's picture: every pixel differs from its neighbours, so a shifted or cut copy shows.
inline gfx::TFramebuffer ProbePicture(int width, int height) {
  gfx::TFramebuffer fb(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) fb.SetPixel(x, y, gfx::Rgb(x * 7 + y, y * 5 + x * 3, (x ^ y) * 11));
  return fb;
}

}  // namespace vespra::test
