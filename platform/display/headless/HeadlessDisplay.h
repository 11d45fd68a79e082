#pragma once
// The headless backend: windows are framebuffers, time is virtual, input is a script.
//
// Script steps, separated by ";" or newlines (blank steps are ignored):
//   type TEXT          typed characters (UTF-8 in the script, code page 1252 when delivered)
//   key CHORD          xdotool key names with "+" modifiers: Tab, shift+Tab, Return, Escape,
//                      space, plus, minus, Left ... Prior, Next, ctrl+Home, alt+F4, alt+c, and
//                      the keysym name of any code page 1252 character (exclam, eacute,
//                      EuroSign, U20AC); a chord types what X11 types with a US keyboard
//                      (shift+equal "+", ctrl+m 13)
//   click X Y | dblclick X Y | press X Y | move X Y | release X Y
//                      left button, client coordinates of the active window in layout units
//                      (the same at every scale), delivered as the unit's first device pixel
//   close              the system menu's Close on the active window
//   wait MS            virtual time passes, due timers fire
//   shot FILE          the active window's client area as PNG, in device pixels
//   screen FILE        every visible window, hint windows included, on one desktop picture in
//                      device pixels; each dialog in its frame (DesktopFrame.h), the frame's
//                      top-left corner where the dialog's bounds put it
// A bad step makes the whole script an error that names it; nothing of it runs. When the script
// has run out and a run waits for an event, WaitEvent answers Quit.
// A picture is written only where nothing stands or a regular file does (which keeps its mode;
// win/FileReplacement.h): a FIFO, a device or a folder named by "shot" or "screen" makes the
// script a bad one. A picture that cannot be written when its step runs (no active window, a
// missing folder, a full disk) is reported and stops the script there, so the run ends as if
// the script had run out.
// A "key" step may hold several chords ("key Tab Tab Return"), each parsed into a step of its
// own. A step that starts with "#" is a comment (to the next ";" or newline). A backslash before
// ";" or another backslash keeps it as it stands ("type a\;b" types "a;b"). Blanks around a step
// are dropped, so text that starts or ends with a blank is typed with "key space". Messages
// quote a long step only in part.
//
// The events of a step: "type" sends KeyDown, Char, KeyUp for each character (the virtual key of
// the US keyboard's key that makes it, 0 where none does, and Shift where its shift level does:
// "A", "!", "+"); "key" sends
// KeyDown, the Char the chord types if any (Display.h says which), KeyUp; "click" MouseMove,
// MouseDown, MouseUp; "dblclick" the same and a second MouseDown (DoubleClick) and MouseUp;
// "press", "move", "release" one event each; "close" a Close. Mouse coordinates outside the
// window are delivered as given. There is no pointer to leave a window, so no MouseLeave.
//
// What a window is told, as a window manager would tell it: Show posts an Expose for a window
// that was hidden, and a change of the active dialog posts FocusOut to the old one and FocusIn
// to the new one. Input steps go to the active window (none: the step is dropped and reported).
// Destroying a window drops its queued events and its timers.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/headless/Script.h"

namespace vespra::display {

class THeadlessDisplay final : public IDisplay {
 public:
  // A desktop of `screen` layout units, at `scale` (VESPRA_SCALE when OpenDisplay makes it).
  explicit THeadlessDisplay(gfx::TSize screen = {1024, 768}, gfx::TScale scale = {});
  ~THeadlessDisplay() override;

  // Appends a script's steps; false (and nothing appended) when it has a bad step.
  bool AddScript(std::string_view script, std::string* error = nullptr);
  // Appends one event to be delivered before any later script step.
  void PostEvent(const TEvent& e);
  std::size_t PendingSteps() const;

  // What a test looks at.
  TWindowId ActiveWindow() const;
  bool Visible(TWindowId w) const;
  std::optional<gfx::TRect> WindowBounds(TWindowId w) const;  // as TWindowSpec::Bounds
  std::optional<TWindowSpec> WindowSpec(TWindowId w) const;  // as created, with later changes
  const gfx::TFramebuffer* Picture(TWindowId w) const;  // the last presented picture
  std::size_t PresentCount(TWindowId w) const;          // how many pictures were presented
  std::vector<TWindowId> Windows() const;               // every live window, oldest first
  // Every visible window on a desktop picture, in stacking order: a window is raised when it is
  // shown or activated (as on X11), so what was shown last is on top.
  gfx::TFramebuffer Screen() const;
  // Steps that ran but could not do their work (a shot that could not be written, which also
  // stopped the script; input with no active window), one line each; each is also written to
  // stderr.
  const std::vector<std::string>& Problems() const;

  // IDisplay
  TWindowId OpenWindow(const TWindowSpec& window) override;
  void DestroyWindow(TWindowId w) override;
  void SetBounds(TWindowId w, const gfx::TRect& bounds) override;
  void SetTitle(TWindowId w, const std::string& title) override;
  void Show(TWindowId w) override;
  void Hide(TWindowId w) override;
  void Activate(TWindowId w) override;
  void Present(TWindowId w, const gfx::TFramebuffer& picture) override;
  void Sync() override {}
  TWaitResult WaitEvent(TEvent& out) override;
  bool Alive() const override { return true; }
  void SetTimer(TWindowId w, std::uint32_t id, std::uint32_t ms) override;
  void KillTimer(TWindowId w, std::uint32_t id) override;
  std::uint64_t NowMs() const override;
  gfx::TSize ScreenSize() const override;
  gfx::TScale Scale() const override;
  TFrameExtents FrameExtents(TWindowId w) override;
  gfx::TPoint ClientOrigin(TWindowId w) override;
  void SetClipboardText(const std::string& text) override;
  std::optional<std::string> ClipboardText() override;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> Impl_;
};

}  // namespace vespra::display
