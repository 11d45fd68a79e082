// A small program that opens one window through the display seam, on whichever backend the
// environment selects, shows a known picture and writes every event it gets as a line on stdout.
// The display tests run it against their own X server or with a headless script.
//
//   window_probe [--x N] [--y N] [--width N] [--height N] [--title TEXT] [--modal] [--owner]
//                [--timer MS] [--exit-on-close] [--hidden]
//
// Lines: "shown" once the window is on the screen (with --hidden: "hidden", its picture presented
// and the window never shown), then one line per event (EventText), then
// "quit alive=0|1" when the display ends the run, followed by "reopen: ok" or "reopen: REASON"
// from a second OpenDisplay. Exit status 0 unless the display could not be opened (1).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "EventText.h"

using namespace vespra;
using namespace vespra::display;
using vespra::test::EventText;
using vespra::test::ProbePicture;

int main(int argc, char** argv) {
  int x = 200, y = 99, width = 240, height = 180;
  unsigned timer = 0;
  std::string title = "Vespra probe";
  bool modal = false, owner = false, exitOnClose = false, hidden = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "window_probe: %s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--x") x = std::atoi(next());
    else if (arg == "--y") y = std::atoi(next());
    else if (arg == "--width") width = std::atoi(next());
    else if (arg == "--height") height = std::atoi(next());
    else if (arg == "--title") title = next();
    else if (arg == "--timer") timer = unsigned(std::atoi(next()));
    else if (arg == "--modal") modal = true;
    else if (arg == "--owner") owner = true;
    else if (arg == "--exit-on-close") exitOnClose = true;
    else if (arg == "--hidden") hidden = true;
    else {
      std::fprintf(stderr, "window_probe: unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  std::string error;
  auto display = OpenDisplay(error);
  if (!display) {
    std::printf("open: %s\n", error.c_str());
    return 1;
  }
  const gfx::TFramebuffer icon(32, 32, gfx::Rgb(0, 0, 128));
  TWindowSpec window;
  window.Bounds = gfx::TRect::Sized(x, y, width, height);
  window.Title = title;
  window.Modal = modal;
  window.Icon = &icon;
  if (owner) {
    TWindowSpec ownerSpec;
    ownerSpec.Bounds = gfx::TRect::Sized(10, 10, 50, 50);
    ownerSpec.Title = "Vespra probe owner";
    window.Owner = display->OpenWindow(ownerSpec);
  }
  const TWindowId w = display->OpenWindow(window);
  const gfx::TFramebuffer picture = ProbePicture(width, height);
  display->Present(w, picture);
  if (!hidden) display->Show(w);
  display->Sync();
  if (timer) display->SetTimer(w, 1, timer);
  std::printf(hidden ? "hidden\n" : "shown\n");

  TEvent e;
  while (display->WaitEvent(e) == TWaitResult::Event) {
    // The picture again, as a window would after any event that changed it.
    if (e.Type == TEventType::Expose || e.Type == TEventType::KeyUp) display->Present(e.Window, picture);
    std::printf("%s\n", EventText(e).c_str());
    if (e.Type == TEventType::Close && exitOnClose) return 0;
  }
  // Nothing of the dead display is used again but its destruction.
  std::printf("quit alive=%d\n", display->Alive() ? 1 : 0);
  display->SetTitle(w, "after the end");
  display->Present(w, picture);
  display->Sync();
  display.reset();
  auto again = OpenDisplay(error);
  std::printf("reopen: %s\n", again ? "ok" : error.c_str());
  return 0;
}
