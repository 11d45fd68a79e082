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

gfx::TFramebuffer THintWindow::Render(const std::string& text, gfx::TSize* size) {
  gfx::TFontSpec font = HintFont();
  gfx::TSize t = gfx::MeasureText(font, text);
  gfx::TSize s{t.Width + 6, t.Height + 4};
  gfx::TFramebuffer fb(s.Width, s.Height, clInfoBk);
  gfx::TPainter p(fb);
  p.FrameRect({0, 0, s.Width, s.Height}, clBlack);
  p.PaintText({3, 2, s.Width - 3, s.Height - 2}, text, font);
  if (size) *size = s;
  return fb;
}

void THintWindow::ActivateHint(gfx::TPoint at, const std::string& text) {
  gfx::TSize size;
  gfx::TFramebuffer picture = Render(text, &size);
  gfx::TSize screen = Display_.ScreenSize();
  int x = std::clamp(at.X, 0, std::max(0, screen.Width - size.Width));
  int y = at.Y;
  // Above the pointer when there is no room below it.
  if (y + size.Height > screen.Height) y = std::max(0, at.Y - 20 - size.Height - 4);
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
