#include "platform/display/headless/HeadlessDisplay.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/display/KeyNames.h"
#include "platform/display/headless/DesktopFrame.h"
#include "platform/display/TimerQueue.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Palette.h"
#include "platform/gfx/Png.h"
#include "platform/win/Excerpt.h"

namespace vespra::display {
namespace {

// The screen picture: a plain desktop, and around each dialog its frame (DesktopFrame.h), so that
// a picture of the whole screen reads like one of a real desktop.
constexpr gfx::TRgb kDesktop = gfx::palette::Teal;
constexpr gfx::TRgb kFace = gfx::palette::Silver;

void Blit(gfx::TFramebuffer& fb, const gfx::TFramebuffer& picture, const gfx::TRect& at) {
  const gfx::TRect clip = at.Intersect({0, 0, fb.Width(), fb.Height()})
                              .Intersect(gfx::TRect::Sized(at.Left, at.Top, picture.Width(), picture.Height()));
  for (int y = clip.Top; y < clip.Bottom; ++y)
    std::copy(picture.Data() + std::size_t(y - at.Top) * picture.Width() + (clip.Left - at.Left),
              picture.Data() + std::size_t(y - at.Top) * picture.Width() + (clip.Right - at.Left),
              fb.Data() + std::size_t(y) * fb.Width() + clip.Left);
}

}  // namespace

struct THeadlessDisplay::TImpl {
  struct TWindow {
    TWindowSpec Attributes;
    bool Visible = false;
    std::optional<gfx::TFramebuffer> Picture;
    std::size_t Presents = 0;
    std::optional<gfx::TFramebuffer> Icon;
  };

  gfx::TSize ScreenSize;  // device pixels
  gfx::TScale Scale;
  TFrameExtents Frame;  // of every dialog
  std::map<TWindowId, TWindow> WindowsById;  // ids grow, so this is oldest first
  TWindowId NextId = 1;
  std::vector<TWindowId> ActivationOrder;  // dialogs, the most recently activated last
  // Every window, bottom first. Showing or activating a window raises it, as on X11, so that a
  // hint window made long ago still stands over the dialog it is shown for.
  std::vector<TWindowId> Stacking;
  TWindowId Active = 0;
  std::deque<TEvent> Posted;
  std::deque<TScriptStep> Steps;
  std::optional<std::uint64_t> WaitingUntil;  // a "wait" step in progress
  TTimerQueue Timers;
  std::uint64_t Now = 0;
  std::optional<std::string> Clipboard;
  std::vector<std::string> Problems;

  TWindow* Find(TWindowId w) {
    auto it = WindowsById.find(w);
    return it == WindowsById.end() ? nullptr : &it->second;
  }
  const TWindow* Find(TWindowId w) const {
    auto it = WindowsById.find(w);
    return it == WindowsById.end() ? nullptr : &it->second;
  }

  void Post(TEventType type, TWindowId w) {
    TEvent e;
    e.Type = type;
    e.Window = w;
    Posted.push_back(e);
  }

  // The active window is the last dialog shown or activated that is still visible; a change
  // of it tells the old one it lost the focus and the new one it has it.
  void UpdateActive() {
    TWindowId next = 0;
    for (auto it = ActivationOrder.rbegin(); it != ActivationOrder.rend(); ++it) {
      const TWindow* win = Find(*it);
      if (win && win->Visible) {
        next = *it;
        break;
      }
    }
    if (next == Active) return;
    if (Active && Find(Active)) Post(TEventType::FocusOut, Active);
    Active = next;
    if (Active) Post(TEventType::FocusIn, Active);
  }

  void Raise(TWindowId w) {
    std::erase(ActivationOrder, w);
    ActivationOrder.push_back(w);
  }

  void Report(const std::string& problem) {
    Problems.push_back(problem);
    std::fprintf(stderr, "vespra headless: %s\n", problem.c_str());
  }

  gfx::TFramebuffer ClientPicture(const TWindow& win) const {
    gfx::TFramebuffer fb(win.Attributes.Bounds.Width(), win.Attributes.Bounds.Height(), kFace);
    if (win.Picture) Blit(fb, *win.Picture, {0, 0, fb.Width(), fb.Height()});
    return fb;
  }

  // Where a window's client area is on the screen: a dialog's is inside its frame.
  gfx::TPoint ClientOrigin(const TWindow& win) const {
    const gfx::TRect& b = win.Attributes.Bounds;
    if (win.Attributes.Kind != TWindowKind::Dialog) return {b.Left, b.Top};
    return {b.Left + Frame.Left, b.Top + Frame.Top};
  }

  gfx::TFramebuffer ScreenPicture() const {
    gfx::TFramebuffer fb(ScreenSize.Width, ScreenSize.Height, kDesktop);
    for (const TWindowId id : Stacking) {
      const TWindow& win = WindowsById.at(id);
      if (!win.Visible) continue;
      const gfx::TRect& b = win.Attributes.Bounds;
      if (win.Attributes.Kind == TWindowKind::Dialog)
        PaintDesktopFrame(fb, {b.Left, b.Top}, {b.Width(), b.Height()}, win.Attributes.Title, id == Active, Scale);
      const gfx::TPoint origin = ClientOrigin(win);
      Blit(fb, ClientPicture(win), gfx::TRect::Sized(origin.X, origin.Y, b.Width(), b.Height()));
    }
    return fb;
  }

  // A picture that could not be written stops the script there: the run then ends as when the
  // script runs out, so that neither a host nor the command takes a date from a script that
  // went wrong, and the reason is on standard error.
  void WriteShot(const TScriptStep& step) {
    const std::string verb = step.Kind == TScriptStep::TKind::Screen ? "screen " : "shot ";
    std::string error;
    if (step.Kind == TScriptStep::TKind::Screen) {
      if (gfx::WritePng(ScreenPicture(), step.Text, &error)) return;
    } else if (const TWindow* window = Find(Active)) {
      if (gfx::WritePng(ClientPicture(*window), step.Text, &error)) return;
    } else {
      error = "there is no active window";
    }
    Report(verb + win::Excerpt(step.Text) + ": " + error + "; the rest of the script is dropped");
    Steps.clear();
  }

  void PostKey(std::uint16_t key, unsigned char c, unsigned shift) {
    TEvent e;
    e.Window = Active;
    e.Key = key;
    e.Shift = shift;
    e.Type = TEventType::KeyDown;
    Posted.push_back(e);
    if (c) {
      TEvent typed = e;
      typed.Type = TEventType::Char;
      typed.Key = 0;
      typed.Char = c;
      Posted.push_back(typed);
    }
    e.Type = TEventType::KeyUp;
    Posted.push_back(e);
  }

  // Script coordinates are layout units; the event has the first device pixel of that unit.
  void PostMouse(TEventType type, int x, int y, bool doubleClick = false) {
    TEvent e;
    e.Type = type;
    e.Window = Active;
    e.X = Scale.Device(x);
    e.Y = Scale.Device(y);
    e.DoubleClick = doubleClick;
    Posted.push_back(e);
  }

  // Turns one script step into its events (or its file, or the start of a wait).
  void Run(const TScriptStep& step) {
    using K = TScriptStep::TKind;
    if (step.Kind == K::Shot || step.Kind == K::Screen) return WriteShot(step);
    if (step.Kind == K::Wait) {
      WaitingUntil = Now + step.Ms;
      return;
    }
    // Input goes to the active window; with none, nothing could receive it.
    if (!Active) {
      Report("an input step came while no window was active; it was dropped");
      return;
    }
    switch (step.Kind) {
      case K::Type:
        // Each character with the key and the Shift of the US keyboard, as xdotool types it.
        for (const char ch : step.Text) {
          const auto c = static_cast<unsigned char>(ch);
          const std::optional<TKeyName> key = KeyOfChar(c);
          PostKey(key ? key->Key : 0, c, key ? key->Shift : 0u);
        }
        break;
      case K::Key:
        PostKey(step.Key, step.Char, step.Shift);
        break;
      case K::Click:
        PostMouse(TEventType::MouseMove, step.X, step.Y);
        PostMouse(TEventType::MouseDown, step.X, step.Y);
        PostMouse(TEventType::MouseUp, step.X, step.Y);
        break;
      case K::DblClick:
        PostMouse(TEventType::MouseMove, step.X, step.Y);
        PostMouse(TEventType::MouseDown, step.X, step.Y);
        PostMouse(TEventType::MouseUp, step.X, step.Y);
        PostMouse(TEventType::MouseDown, step.X, step.Y, true);
        PostMouse(TEventType::MouseUp, step.X, step.Y);
        break;
      case K::Press: PostMouse(TEventType::MouseDown, step.X, step.Y); break;
      case K::Move: PostMouse(TEventType::MouseMove, step.X, step.Y); break;
      case K::Release: PostMouse(TEventType::MouseUp, step.X, step.Y); break;
      case K::Close: Post(TEventType::Close, Active); break;
      default: break;
    }
  }

  // During a wait: the next timer that falls due by its end fires, and time moves to it; when
  // none is left, time moves to the end of the wait. One timer event at a time, so that what a
  // handler does to the timers (kill one, set another) counts for the rest of the wait.
  bool NextTimer(TEvent& out) {
    const std::optional<std::uint64_t> due = Timers.NextDue();
    if (!due || *due > *WaitingUntil) {
      Now = *WaitingUntil;
      WaitingUntil.reset();
      return false;
    }
    Now = *due;
    out = *Timers.TakeDue(Now);
    return true;
  }
};

THeadlessDisplay::THeadlessDisplay(gfx::TSize screen, gfx::TScale scale) : Impl_(std::make_unique<TImpl>()) {
  Impl_->ScreenSize = scale.Device(screen);
  Impl_->Scale = scale;
  Impl_->Frame = DesktopFrameExtents(scale);
}

THeadlessDisplay::~THeadlessDisplay() = default;

bool THeadlessDisplay::AddScript(std::string_view script, std::string* error) {
  auto steps = ParseScript(script, error);
  if (!steps) return false;
  for (TScriptStep& s : *steps) Impl_->Steps.push_back(std::move(s));
  return true;
}

void THeadlessDisplay::PostEvent(const TEvent& e) { Impl_->Posted.push_back(e); }

std::size_t THeadlessDisplay::PendingSteps() const { return Impl_->Steps.size(); }

TWindowId THeadlessDisplay::ActiveWindow() const { return Impl_->Active; }

bool THeadlessDisplay::Visible(TWindowId w) const {
  const auto* win = Impl_->Find(w);
  return win && win->Visible;
}

std::optional<gfx::TRect> THeadlessDisplay::WindowBounds(TWindowId w) const {
  const auto* win = Impl_->Find(w);
  if (!win) return std::nullopt;
  return win->Attributes.Bounds;
}

std::optional<TWindowSpec> THeadlessDisplay::WindowSpec(TWindowId w) const {
  const auto* win = Impl_->Find(w);
  if (!win) return std::nullopt;
  TWindowSpec window = win->Attributes;
  window.Icon = win->Icon ? &*win->Icon : nullptr;
  return window;
}

const gfx::TFramebuffer* THeadlessDisplay::Picture(TWindowId w) const {
  const auto* win = Impl_->Find(w);
  return win && win->Picture ? &*win->Picture : nullptr;
}

std::size_t THeadlessDisplay::PresentCount(TWindowId w) const {
  const auto* win = Impl_->Find(w);
  return win ? win->Presents : 0;
}

std::vector<TWindowId> THeadlessDisplay::Windows() const {
  std::vector<TWindowId> ids;
  for (const auto& [id, win] : Impl_->WindowsById) ids.push_back(id);
  return ids;
}

gfx::TFramebuffer THeadlessDisplay::Screen() const { return Impl_->ScreenPicture(); }

const std::vector<std::string>& THeadlessDisplay::Problems() const { return Impl_->Problems; }

TWindowId THeadlessDisplay::OpenWindow(const TWindowSpec& window) {
  const TWindowId id = Impl_->NextId++;
  TImpl::TWindow& win = Impl_->WindowsById[id];
  win.Attributes = window;
  // The icon is copied: the caller's framebuffer need not outlive the call.
  if (window.Icon) win.Icon = *window.Icon;
  win.Attributes.Icon = nullptr;
  Impl_->Stacking.push_back(id);
  return id;
}

void THeadlessDisplay::DestroyWindow(TWindowId w) {
  if (!Impl_->WindowsById.erase(w)) return;
  std::erase(Impl_->ActivationOrder, w);
  std::erase(Impl_->Stacking, w);
  // Nothing may arrive for a window that is gone: its queued events and its timers go with it.
  std::erase_if(Impl_->Posted, [w](const TEvent& e) { return e.Window == w; });
  Impl_->Timers.KillWindow(w);
  if (Impl_->Active == w) Impl_->Active = 0;
  Impl_->UpdateActive();
}

void THeadlessDisplay::SetBounds(TWindowId w, const gfx::TRect& bounds) {
  if (auto* win = Impl_->Find(w)) win->Attributes.Bounds = bounds;
}

void THeadlessDisplay::SetTitle(TWindowId w, const std::string& title) {
  if (auto* win = Impl_->Find(w)) win->Attributes.Title = title;
}

void THeadlessDisplay::Show(TWindowId w) {
  auto* win = Impl_->Find(w);
  if (!win) return;
  if (!win->Visible) {
    win->Visible = true;
    Impl_->Post(TEventType::Expose, w);
  }
  std::erase(Impl_->Stacking, w);
  Impl_->Stacking.push_back(w);
  if (win->Attributes.Kind == TWindowKind::Dialog) Impl_->Raise(w);
  Impl_->UpdateActive();
}

void THeadlessDisplay::Hide(TWindowId w) {
  auto* win = Impl_->Find(w);
  if (!win || !win->Visible) return;
  win->Visible = false;
  Impl_->UpdateActive();
}

void THeadlessDisplay::Activate(TWindowId w) {
  auto* win = Impl_->Find(w);
  if (!win || !win->Visible || win->Attributes.Kind != TWindowKind::Dialog) return;
  Impl_->Raise(w);
  std::erase(Impl_->Stacking, w);
  Impl_->Stacking.push_back(w);
  Impl_->UpdateActive();
}

void THeadlessDisplay::Present(TWindowId w, const gfx::TFramebuffer& picture) {
  if (auto* win = Impl_->Find(w)) {
    win->Picture = picture;
    ++win->Presents;
  }
}

TWaitResult THeadlessDisplay::WaitEvent(TEvent& out) {
  TImpl& d = *Impl_;
  while (true) {
    if (!d.Posted.empty()) {
      out = d.Posted.front();
      d.Posted.pop_front();
      return TWaitResult::Event;
    }
    if (d.WaitingUntil) {
      if (d.NextTimer(out)) return TWaitResult::Event;
      continue;
    }
    if (d.Steps.empty()) return TWaitResult::Quit;
    const TScriptStep step = std::move(d.Steps.front());
    d.Steps.pop_front();
    d.Run(step);
  }
}

void THeadlessDisplay::SetTimer(TWindowId w, std::uint32_t id, std::uint32_t ms) {
  if (Impl_->Find(w)) Impl_->Timers.Set(w, id, ms, Impl_->Now);
}

void THeadlessDisplay::KillTimer(TWindowId w, std::uint32_t id) { Impl_->Timers.Kill(w, id); }

std::uint64_t THeadlessDisplay::NowMs() const { return Impl_->Now; }

gfx::TSize THeadlessDisplay::ScreenSize() const { return Impl_->ScreenSize; }

gfx::TScale THeadlessDisplay::Scale() const { return Impl_->Scale; }

TFrameExtents THeadlessDisplay::FrameExtents(TWindowId w) {
  const auto* win = Impl_->Find(w);
  return win && win->Attributes.Kind == TWindowKind::Dialog ? Impl_->Frame : TFrameExtents{};
}

gfx::TPoint THeadlessDisplay::ClientOrigin(TWindowId w) {
  const auto* win = Impl_->Find(w);
  return win ? Impl_->ClientOrigin(*win) : gfx::TPoint{};
}

void THeadlessDisplay::SetClipboardText(const std::string& text) { Impl_->Clipboard = text; }

std::optional<std::string> THeadlessDisplay::ClipboardText() { return Impl_->Clipboard; }

}  // namespace vespra::display
