#pragma once
// The small yellow window that shows a control's hint: a popup of the display, never taking the
// focus, placed below the pointer and kept on the screen.
#include <string>

#include "platform/display/Display.h"
#include "platform/gfx/Framebuffer.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Scale.h"

namespace vespra::vcl {

class THintWindow {
 public:
  explicit THintWindow(display::IDisplay& display);
  ~THintWindow();
  THintWindow(const THintWindow&) = delete;
  THintWindow& operator=(const THintWindow&) = delete;

  // Shows `text` below the pointer at `pointer` (screen, device pixels), moved to stay on the
  // screen: above the pointer when there is no room below it.
  void ActivateHint(gfx::TPoint pointer, const std::string& text);
  void Hide();
  bool Showing() const { return Showing_; }
  const std::string& Text() const { return Text_; }
  display::TWindowId WindowId() const { return Window_; }
  gfx::TRect Bounds() const { return Bounds_; }  // device pixels

  // The picture of a hint at a scale: a black frame round the text on clInfoBk. `size` is its
  // size in device pixels.
  static gfx::TFramebuffer Render(const std::string& text, gfx::TScale scale = {}, gfx::TSize* size = nullptr);

 private:
  display::IDisplay& Display_;
  display::TWindowId Window_ = 0;
  bool Showing_ = false;
  std::string Text_;
  gfx::TRect Bounds_;
};

}  // namespace vespra::vcl
