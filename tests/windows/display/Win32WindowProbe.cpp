// A Windows program that opens one window through the Win32 backend, shows the probe picture and
// writes every event it gets as a line on standard output, in the words of the Linux display
// tests (EventText.h). The Win32 display tests run it under Wine and work it from outside.
//
//   win32_window_probe [--x N] [--y N] [--title TEXT] [--timer MS] [--popup]
//
// The window has the date picker's client size, 191 x 160. Lines: "frame X,Y" (the window's
// corner as Windows has it), "shown", then one line per event. With --popup a hint-like popup
// stands below the window. The probe ends at a quit message or when its standard input closes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "EventText.h"
#include "platform/display/win32/Win32Display.h"
#include "platform/win/win32/WinApi.h"

using namespace vespra;
using namespace vespra::display;
using vespra::test::EventText;
using vespra::test::ProbePicture;

namespace {

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// The test ends the probe by closing its standard input.
DWORD WINAPI QuitWhenInputEnds(void* thread) {
  char c;
  while (std::fread(&c, 1, 1, stdin) == 1) {
  }
  PostThreadMessageW(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(thread)), WM_QUIT, 0, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr int width = 191, height = 160;
  int x = 200, y = 99;
  unsigned timer = 0;
  std::string title = "Vespra probe";
  bool popup = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--popup") {
      popup = true;
      continue;
    }
    if (i + 1 >= argc) return 2;
    const char* value = argv[++i];
    if (arg == "--x") x = std::atoi(value);
    else if (arg == "--y") y = std::atoi(value);
    else if (arg == "--title") title = value;
    else if (arg == "--timer") timer = unsigned(std::atoi(value));
    else return 2;
  }
  std::string error;
  auto display = OpenWin32Display(error);
  if (!display) {
    Say("open: " + error);
    return 1;
  }
  TWindowSpec window;
  window.Bounds = gfx::TRect::Sized(x, y, width, height);
  window.Title = title;
  const TWindowId w = display->OpenWindow(window);
  const gfx::TFramebuffer picture = ProbePicture(width, height);
  display->Present(w, picture);
  display->Show(w);
  TWindowId hint = 0;
  const gfx::TFramebuffer hintPicture(60, 16, gfx::Rgb(255, 255, 225));
  if (popup) {
    TWindowSpec popupWindow;
    popupWindow.Kind = TWindowKind::Popup;
    popupWindow.Bounds = gfx::TRect::Sized(x + 10, y + height + 40, 60, 16);
    popupWindow.Owner = w;
    hint = display->OpenWindow(popupWindow);
    display->Present(hint, hintPicture);
    display->Show(hint);
  }
  display->Sync();
  if (timer) display->SetTimer(w, 1, timer);
  RECT frame{};
  GetWindowRect(FindWindowA(nullptr, title.c_str()), &frame);
  Say("frame " + std::to_string(frame.left) + "," + std::to_string(frame.top));
  Say("shown");
  CreateThread(nullptr, 0, QuitWhenInputEnds,
               reinterpret_cast<void*>(static_cast<std::uintptr_t>(GetCurrentThreadId())), 0, nullptr);

  TEvent e;
  while (display->WaitEvent(e) == TWaitResult::Event) {
    if (e.Type == TEventType::Expose) display->Present(e.Window, e.Window == hint ? hintPicture : picture);
    Say(EventText(e));
  }
  Say("quit");
  return 0;
}
