/*
 * Draws a hint as a framed text picture and shows it in a popup window of the display.
 * ActivateHint calls Render first, because the picture's size decides where the window fits, then
 * opens the window or moves the existing one, and presents and shows it. Hide keeps the window for
 * the next hint; the destructor destroys it.
 */
#include "platform/vcl/THintWindow.h"

#include <algorithm>

#include "platform/gfx/Painter.h"
#include "platform/vcl/Graphics.h"

namespace vespra::vcl {

namespace {
gfx::TFontSpec HintFont() {
  gfx::TFontSpec f;
  f.Family = "MS Sans Serif";
  f.PixelHeight = 11;
  f.Color = clBlack;
  return f;
}
}  // namespace

THintWindow::THintWindow(display::IDisplay& display) : Display_(display) {}

THintWindow::~THintWindow() {
  if (Window_) Display_.DestroyWindow(Window_);
}

gfx::TFramebuffer THintWindow::Render(const std::string& text, gfx::TScale scale, gfx::TSize* size) {
  gfx::TFontSpec font = HintFont();
  gfx::TSize t = gfx::MeasureText(font, text);
  gfx::TSize s{t.Width + 6, t.Height + 4};
  const gfx::TSize device = scale.Device(s);
  gfx::TFramebuffer fb(device.Width, device.Height, clInfoBk);
  gfx::TPainter p(fb, scale);
  p.FrameRect({0, 0, s.Width, s.Height}, clBlack);
  p.PaintText({3, 2, s.Width - 3, s.Height - 2}, text, font);
  if (size) *size = device;
  return fb;
}

void THintWindow::ActivateHint(gfx::TPoint pointer, const std::string& text) {
  // Below the pointer by as much as a pointer is tall, or above it with a small gap; the screen's
  // edges are device pixels, the distances layout units.
  constexpr int kBelow = 20, kAbove = 4;
  const gfx::TScale scale = Display_.Scale();
  gfx::TSize size;
  gfx::TFramebuffer picture = Render(text, scale, &size);
  gfx::TSize screen = Display_.ScreenSize();
  // The inner max keeps the upper limit from going below 0 for a hint wider than the screen, since
  // std::clamp needs ordered limits. Screen 800, hint 100, pointer 750: x is 700.
  int x = std::clamp(pointer.X, 0, std::max(0, screen.Width - size.Width));
  int y = pointer.Y + scale.Device(kBelow);
  // Screen 600 high, hint 17, pointer 590, scale 1: 610 + 17 does not fit, so y is 590 - 17 - 4 =
  // 569.
  if (y + size.Height > screen.Height) y = std::max(0, pointer.Y - size.Height - scale.Device(kAbove));
  Bounds_ = gfx::TRect::Sized(x, y, size.Width, size.Height);
  if (!Window_) {
    display::TWindowSpec window;
    window.Kind = display::TWindowKind::Popup;
    window.Bounds = Bounds_;
    Window_ = Display_.OpenWindow(window);
  } else {
    Display_.SetBounds(Window_, Bounds_);
  }
  Text_ = text;
  Display_.Present(Window_, picture);
  Display_.Show(Window_);
  Showing_ = true;
}

void THintWindow::Hide() {
  if (Window_ && Showing_) Display_.Hide(Window_);
  Showing_ = false;
}

}  // namespace vespra::vcl
