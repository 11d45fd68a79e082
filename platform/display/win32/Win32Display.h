#pragma once
// The Win32 backend: real top-level windows of the calling thread, their messages turned into the
// seam's events by the thread's own message loop. No Win32 type leaves this backend.
//
// - Windows belong to a class registered for the module the backend is linked into (the edition
//   DLL), for as long as a display is open. A dialog has a caption and the system menu and is of
//   fixed size; its window's corner (frame included) stands where its bounds ask, and its client
//   area has their size. It is owned by the window that owns it in the seam, else by the host's
//   active window. A popup is a topmost window that never takes the activation.
// - A modal dialog, while shown, disables the thread's other top-level windows; hiding or
//   destroying it enables them again and, when it was the active window, activates the window
//   that was active before.
// - Keys: WM_KEYDOWN/WM_SYSKEYDOWN are KeyDown with their virtual key, WM_CHAR/WM_SYSCHAR are Char
//   in code page 1252 whatever the system's ANSI code page is (windows are Unicode windows; a
//   character the code page lacks is dropped). Alt+F4 is delivered as its key, which the class
//   library answers with a close, and not turned into a second close by the system. Alt with a
//   letter is an accelerator press; Alt+Space opens the system menu.
// - WM_CLOSE (the system menu's Close, or a window manager's close button under Wine) is Close;
//   double-clicks arrive as the second press with DoubleClick set; activation is FocusIn and
//   FocusOut; timers are SetTimer timers of the window; WM_PAINT presents the last picture and
//   posts an Expose.
// - Pictures go to the screen with SetDIBitsToDevice; the clipboard holds CF_TEXT (and
//   CF_UNICODETEXT beside it, so that no program has to guess the code page).
// - A WM_QUIT taken from the queue ends the run (WaitEvent answers Quit from then on) and is
//   posted again when the display closes, so that the host's own loop sees it too.
#include <memory>
#include <string>

#include "platform/display/Display.h"

namespace vespra::display {

// Opens the Win32 display of the calling thread; null and a one-line reason when it cannot.
std::unique_ptr<IDisplay> OpenWin32Display(std::string& error);

}  // namespace vespra::display
