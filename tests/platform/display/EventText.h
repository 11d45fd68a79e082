#pragma once
// One line for an event, the same in the headless tests and in the window probe's log, so that a
// test can say what it expects in the words it reads.
#include <string>

#include "platform/display/Display.h"

namespace vespra::display {

inline std::string EventText(const TEvent& e) {
  static const char* const kNames[] = {"KeyDown", "KeyUp",   "Char",    "MouseDown", "MouseMove", "MouseUp",
                                       "MouseLeave", "Close", "Expose", "FocusIn",   "FocusOut",  "Timer"};
  std::string s = std::string(kNames[int(e.Type)]) + " w" + std::to_string(e.Window);
  switch (e.Type) {
    case TEventType::KeyDown:
    case TEventType::KeyUp: s += " key=" + std::to_string(e.Key); break;
    case TEventType::Char: s += " char=" + std::to_string(int(e.Char)); break;
    case TEventType::MouseDown:
    case TEventType::MouseMove:
    case TEventType::MouseUp:
      if (e.Type != TEventType::MouseMove && e.Button != TMouseButton::Left)
        s += e.Button == TMouseButton::Right ? " right" : " middle";
      s += " " + std::to_string(e.X) + "," + std::to_string(e.Y);
      if (e.DoubleClick) s += " double";
      break;
    case TEventType::Timer: s += " id=" + std::to_string(e.TimerId); break;
    default: break;
  }
  if (e.Shift & ssShift) s += " +shift";
  if (e.Shift & ssCtrl) s += " +ctrl";
  if (e.Shift & ssAlt) s += " +alt";
  return s;
}

// The probe's picture: every pixel differs from its neighbours, so a shifted or cut copy shows.
inline gfx::TFramebuffer ProbePicture(int width, int height) {
  gfx::TFramebuffer fb(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) fb.SetPixel(x, y, gfx::Rgb(x * 7 + y, y * 5 + x * 3, (x ^ y) * 11));
  return fb;
}

}  // namespace vespra::display
