#pragma once
// The display seam: top-level windows and popups, the pictures they show, and the input they get.
// Two backends stand behind it in each build: the native one (X11 through Xlib on its own
// connection, or Win32) and headless (framebuffers, virtual time, input from a script). No Xlib,
// Win32, FreeType or fontconfig type crosses it.
//
// Everything that crosses it is in device pixels: window places and sizes, pictures, pointer
// positions, the screen. A display also says its scale, the device pixels of one layout unit,
// and the class library converts between the two, each way in one place.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Framebuffer.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Scale.h"

namespace vespra::display {

using TWindowId = std::uint32_t;  // 0 is never a window

enum class TWindowKind {
  Dialog,  // a fixed-size dialog window with a frame, title and the system menu's Close
  Popup,   // a hint window: no frame, never takes the focus (override-redirect on X11)
};

struct TWindowSpec {
  TWindowKind Kind = TWindowKind::Dialog;
  // On the screen: a dialog's Left and Top are where the top-left corner of its whole window goes,
  // the window manager's frame included (the window's own corner where there is no frame), and
  // its Width and Height are the client area's; a popup has no frame.
  gfx::TRect Bounds;
  std::string Title;     // code page 1252
  bool Modal = false;    // a modal dialog (modal state hint on X11)
  TWindowId Owner = 0;   // the window this one belongs to (transient-for on X11), or 0
  // The window icon (copied), or none. Its pixels are opaque, unless some pixel has a top byte:
  // then the top byte of every pixel is its opacity (0xFF opaque, 0 transparent), so that an
  // icon with a transparent outside can say so.
  const gfx::TFramebuffer* Icon = nullptr;
};

// Windows virtual-key codes, as the class library's key handlers expect them.
namespace vk {
constexpr std::uint16_t Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11,
                        Menu = 0x12, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22,
                        End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
                        Insert = 0x2D, Delete = 0x2E, F1 = 0x70, F4 = 0x73, Add = 0x6B,
                        Subtract = 0x6D, OemPlus = 0xBB, OemMinus = 0xBD;
// The keys of the date separators, and the rest of the function keys (F1 + n - 1 is Fn) and
// the numeric pad; the modifier keys themselves arrive as Shift, Control and Menu.
constexpr std::uint16_t OemComma = 0xBC, OemPeriod = 0xBE, OemSlash = 0xBF, F12 = 0x7B,
                        Multiply = 0x6A, Decimal = 0x6E, Divide = 0x6F, Numpad0 = 0x60;
// The other punctuation keys, named after what they type on the US keyboard: ; : and ` ~, [ {,
// \ |, ] } and ' " (the platform's VK_OEM_1 and VK_OEM_3 to VK_OEM_7).
constexpr std::uint16_t OemSemicolon = 0xBA, OemGrave = 0xC0, OemOpenBracket = 0xDB, OemBackslash = 0xDC,
                        OemCloseBracket = 0xDD, OemQuote = 0xDE;
// Letters and digits are their upper-case ASCII codes: 'A'..'Z', '0'..'9'.
}  // namespace vk

enum TShift : unsigned { ssShift = 1u << 0, ssCtrl = 1u << 1, ssAlt = 1u << 2 };

enum class TMouseButton { Left, Right, Middle };

// Both backends tell a window what a window manager would: an Expose when it is shown (headless;
// the X11 server keeps the picture and repaints it, so X11 sends none), FocusOut to the dialog that stops being the active
// one and FocusIn to the one that becomes it. The modifier keys send their own KeyDown and KeyUp
// on X11 (vk::Shift, vk::Control, vk::Menu), and a held key repeats as further KeyDowns and
// Chars without KeyUps in between, as on Windows. Events never arrive for a destroyed window.
enum class TEventType {
  KeyDown,    // Key, Shift (Key 0 for a key that has no virtual key, e.g. a national letter)
  KeyUp,      // Key, Shift
  Char,       // Char, Shift: a typed character in code page 1252. Sent after the KeyDown that made
              // it, for printable characters, for Return (13), BackSpace (8), Tab (9) and
              // Escape (27), and for the control characters that Ctrl with a key types, as the
              // platform's keyboard gave them (KeyNames.h, ControlChar): Ctrl+A to Ctrl+Z are 1
              // to 26, so Ctrl+M is 13 and Ctrl+H is 8, as Return and BackSpace are. With ssAlt
              // set it is an accelerator press (Alt+letter); Ctrl with Alt types nothing.
  MouseDown,  // Button, X, Y (client coordinates, device pixels), Shift, DoubleClick (the second press)
  MouseMove,  // X, Y, Shift
  MouseUp,    // Button, X, Y, Shift
  MouseLeave, // the pointer left the window
  Close,      // the window manager's close (WM_DELETE_WINDOW) or the system menu's Close
  Expose,     // the window's picture must be presented again
  FocusIn,    // the window became the active one
  FocusOut,
  Timer,      // TimerId, for a timer of this window
};

struct TEvent {
  TEventType Type = TEventType::Expose;
  TWindowId Window = 0;
  std::uint16_t Key = 0;
  unsigned char Char = 0;
  unsigned Shift = 0;
  TMouseButton Button = TMouseButton::Left;
  bool DoubleClick = false;
  int X = 0, Y = 0;
  std::uint32_t TimerId = 0;
};

// How far a window's frame reaches out from its client area on each side.
struct TFrameExtents {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TFrameExtents&, const TFrameExtents&) = default;
};

// Why WaitEvent gave no event: the run that waits must end as a quit message would.
enum class TWaitResult { Event, Quit };

class IDisplay {
 public:
  virtual ~IDisplay() = default;

  virtual TWindowId OpenWindow(const TWindowSpec& window) = 0;
  virtual void DestroyWindow(TWindowId w) = 0;
  // Moves and sizes a window, as TWindowSpec::Bounds says.
  virtual void SetBounds(TWindowId w, const gfx::TRect& bounds) = 0;
  virtual void SetTitle(TWindowId w, const std::string& title) = 0;
  // Shows the window; a dialog is activated and takes the keyboard focus, a popup never does.
  // On X11 this waits (at most a second) until the server has mapped the dialog, since only a
  // viewable window can take the focus.
  virtual void Show(TWindowId w) = 0;
  virtual void Hide(TWindowId w) = 0;
  // Makes a shown dialog the active window again (after a nested modal run, for example).
  virtual void Activate(TWindowId w) = 0;

  // Puts the picture on the window's client area (the framebuffer has the client's size). The
  // display may read the picture again until an event is next waited for, so it stays as it is
  // until then, or until it is presented again.
  virtual void Present(TWindowId w, const gfx::TFramebuffer& picture) = 0;
  // Returns once everything presented so far is on the screen (XSync on X11).
  virtual void Sync() = 0;

  // Blocks until an event is there or the run must end (script ran out, display gone).
  virtual TWaitResult WaitEvent(TEvent& out) = 0;
  // True while the connection works; false once the server went away.
  virtual bool Alive() const = 0;

  // A repeating timer of a window: a Timer event every `ms` milliseconds until killed.
  virtual void SetTimer(TWindowId w, std::uint32_t id, std::uint32_t ms) = 0;
  virtual void KillTimer(TWindowId w, std::uint32_t id) = 0;
  // Milliseconds on the display's clock (virtual on the headless backend).
  virtual std::uint64_t NowMs() const = 0;

  virtual gfx::TSize ScreenSize() const = 0;
  // The device pixels of one layout unit on this display's screen, fixed while it is open.
  virtual gfx::TScale Scale() const = 0;
  // The frame a window manager puts round a dialog (none round a popup, nor without a window
  // manager). Known before the dialog is first shown, so that a dialog can be placed by its
  // whole size; on X11 the window manager is asked, and answers within a second or not at all.
  virtual TFrameExtents FrameExtents(TWindowId w) = 0;
  // Where the client area's top-left corner is on the screen now, also after the user moved it.
  virtual gfx::TPoint ClientOrigin(TWindowId w) = 0;

  // The clipboard (the CLIPBOARD selection on X11), as code page 1252 text. Reading it from
  // another X client waits at most about a second for the answer; none is nullopt.
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::optional<std::string> ClipboardText() = 0;
};

// Opens the backend that the environment selects: headless when VESPRA_BACKEND=headless (its
// script from VESPRA_INPUT), else the build's native backend (NativeDisplay.h): X11 on DISPLAY
// in the Linux build, the calling thread's windows in the Windows one ("x11" or "win32", or an
// empty VESPRA_BACKEND, say so too).
// The scale is VESPRA_SCALE's when set (a number from 1 to 4, rounded to a quarter; any other
// value is refused with a line on standard error, and 1 is used); else on X11 the screen's
// Xft.dpi / 96, else GDK_SCALE, else 1; on Win32 the host window's DPI / 96 when the calling
// thread is DPI-aware, else 1; headless, 1.
// On failure returns null and sets `error` to a one-line reason ("cannot open display :5",
// "DISPLAY is not set", "bad input script: ...", "unknown display backend 'x'"). Every call
// reads the environment afresh and opens a display of its own.
// An X server that goes away does not end the process: the display's Alive() turns false,
// WaitEvent answers Quit, every other call does nothing, and a later OpenDisplay connects anew.
std::unique_ptr<IDisplay> OpenDisplay(std::string& error);

}  // namespace vespra::display
