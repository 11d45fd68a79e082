// Pictures on X screens of other depths and visual classes, read back from a private Xvfb: a
// 30-bit TrueColor screen through its own 10-bit channels, a 16-bit one through its 5-6-5 bits, an
// 8-bit PseudoColor screen in the dialogs' sixteen colours, allocated for the run, and a
// PseudoColor screen with no free colour refused with the reason.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>

#include "EventText.h"
#include "platform/display/Display.h"
#include "tests/support/DisplayEnv.h"
#include "tests/support/XServer.h"

// Xlib last: its macros (Expose, FocusIn, None ...) would clash with the seam's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vespra::test {
namespace {

using namespace display;

// The dialogs' colours on a screen with a colour map.
constexpr gfx::TRgb kSixteen[] = {
    gfx::Rgb(0, 0, 0),       gfx::Rgb(128, 0, 0),   gfx::Rgb(0, 128, 0),   gfx::Rgb(128, 128, 0),
    gfx::Rgb(0, 0, 128),     gfx::Rgb(128, 0, 128), gfx::Rgb(0, 128, 128), gfx::Rgb(192, 192, 192),
    gfx::Rgb(128, 128, 128), gfx::Rgb(255, 0, 0),   gfx::Rgb(0, 255, 0),   gfx::Rgb(255, 255, 0),
    gfx::Rgb(0, 0, 255),     gfx::Rgb(255, 0, 255), gfx::Rgb(0, 255, 255), gfx::Rgb(255, 255, 255),
};

gfx::TRgb NearestOfSixteen(gfx::TRgb c) {
  auto distance = [c](gfx::TRgb p) {
    const int r = gfx::RedOf(c) - gfx::RedOf(p), g = gfx::GreenOf(c) - gfx::GreenOf(p),
              b = gfx::BlueOf(c) - gfx::BlueOf(p);
    return r * r + g * g + b * b;
  };
  gfx::TRgb best = kSixteen[0];
  for (gfx::TRgb p : kSixteen)
    if (distance(p) < distance(best)) best = p;
  return best;
}

// The colour a server pixel stands for, in 8 bits a channel: the top bits of each channel of a
// TrueColor pixel, or the colour map's entry.
gfx::TRgb ColourOf(Display* d, Visual* v, unsigned long pixel) {
  if (v->c_class != TrueColor) {
    XColor c{};
    c.pixel = pixel;
    XQueryColor(d, DefaultColormap(d, DefaultScreen(d)), &c);
    return gfx::Rgb(c.red >> 8, c.green >> 8, c.blue >> 8);
  }
  auto top8 = [pixel](unsigned long mask) {
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    return int(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
  };
  return gfx::Rgb(top8(v->red_mask), top8(v->green_mask), top8(v->blue_mask));
}

// What a screen can show of a colour: on TrueColor the top bits of each channel that fit its mask
// (5-6-5 on a 16-bit screen, all eight on wider ones), else the nearest of the sixteen colours.
gfx::TRgb Shown(Visual* v, gfx::TRgb c) {
  if (v->c_class != TrueColor) return NearestOfSixteen(c);
  auto cut = [](int value, unsigned long mask) {
    const int bits = std::popcount(mask);
    return bits >= 8 ? value : value & (0xFF << (8 - bits)) & 0xFF;
  };
  return gfx::Rgb(cut(gfx::RedOf(c), v->red_mask), cut(gfx::GreenOf(c), v->green_mask),
                  cut(gfx::BlueOf(c), v->blue_mask));
}

TEST(X11DepthTest, PicturesKeepTheirColoursOnEveryScreenClass) {
  if (!HaveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  for (const int depth : {30, 16, 8}) {
    SCOPED_TRACE("depth " + std::to_string(depth));
    TXvfb server;
    ASSERT_TRUE(server.Start(depth));
    TDisplayEnv on(server.Name());
    std::string error;
    auto display = OpenDisplay(error);
    ASSERT_TRUE(display) << error;
    EXPECT_EQ(display->ScreenSize(), (gfx::TSize{1024, 768}));
    TWindowSpec params;
    params.Bounds = gfx::TRect::Sized(10, 20, 64, 48);
    params.Title = "Vespra depth";
    const TWindowId w = display->OpenWindow(params);
    const gfx::TFramebuffer picture = ProbePicture(64, 48);
    display->Present(w, picture);
    display->Show(w);
    display->Sync();

    Display* d = XOpenDisplay(server.Name().c_str());
    ASSERT_TRUE(d);
    Visual* visual = DefaultVisual(d, DefaultScreen(d));
    const std::string id = server.Run("xdotool search --name '^Vespra depth$'");
    XImage* img = XGetImage(d, Window(std::stoul(id)), 0, 0, 64, 48, AllPlanes, ZPixmap);
    ASSERT_TRUE(img);
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const gfx::TRgb want = Shown(visual, picture.Pixel(x, y));
        const gfx::TRgb got = ColourOf(d, visual, XGetPixel(img, x, y));
        if (got != want && !wrong++)
          ADD_FAILURE() << std::hex << "at " << x << "," << y << " 0x" << got << " for 0x" << want;
      }
    EXPECT_EQ(wrong, 0);
    XDestroyImage(img);
    XCloseDisplay(d);
  }
}

TEST(X11DepthTest, AColourMapWithNoRoomIsRefusedWithTheReason) {
  if (!HaveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  TXvfb server;
  ASSERT_TRUE(server.Start(8));
  // Another client takes every free cell of the colour map, as a greedy program on such a screen
  // would, and keeps them while the display is opened.
  Display* greedy = XOpenDisplay(server.Name().c_str());
  ASSERT_TRUE(greedy);
  unsigned long pixel = 0;
  int taken = 0;
  while (XAllocColorCells(greedy, DefaultColormap(greedy, DefaultScreen(greedy)), False, nullptr, 0,
                          &pixel, 1))
    ++taken;
  ASSERT_GT(taken, 0);
  TDisplayEnv on(server.Name());
  std::string error;
  EXPECT_FALSE(OpenDisplay(error));
  EXPECT_EQ(error, "the 8-bit PseudoColor screen of display " + server.Name() +
                       " has no room for the dialog's sixteen colours");
  XCloseDisplay(greedy);
  // Once the cells are free again the display opens.
  EXPECT_TRUE(OpenDisplay(error)) << error;
}

}  // namespace
}  // namespace vespra::test
