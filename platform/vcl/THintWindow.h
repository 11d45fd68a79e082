#pragma once
// The small yellow window that shows a control's hint: a popup of the display, never taking the
// focus, placed below the pointer and kept on the screen.
#include <string>

#include "platform/display/Display.h"
#include "platform/gfx/Framebuffer.h"
#include "platform/gfx/Geometry.h"

namespace vespra::vcl {

class THintWindow {
 public:
  explicit THintWindow(display::IDisplay& display);
  ~THintWindow();
  THintWindow(const THintWindow&) = delete;
  THintWindow& operator=(const THintWindow&) = delete;

  // Shows `text` with the window's top-left near `at` (screen), moved to stay on the screen.
  void ActivateHint(gfx::TPoint at, const std::string& text);
  void Hide();
  bool Showing() const { return Showing_; }
  const std::string& Text() const { return Text_; }
  display::TWindowId WindowId() const { return Window_; }
  gfx::TRect Bounds() const { return Bounds_; }

  // The picture of a hint: a black frame round the text on clInfoBk.
  static gfx::TFramebuffer Render(const std::string& text, gfx::TSize* size = nullptr);

 private:
  display::IDisplay& Display_;
  display::TWindowId Window_ = 0;
  bool Showing_ = false;
  std::string Text_;
  gfx::TRect Bounds_;
};

}  // namespace vespra::vcl
