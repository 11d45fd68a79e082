#include "platform/display/x11/X11Display.h"

// Xlib defines Expose, FocusIn and FocusOut as macros, so the seam's event types of those names
// are given other names here, before Xlib is seen.
namespace vespra::display {
namespace {
constexpr TEventType kExposeEvent = TEventType::Expose;
constexpr TEventType kFocusInEvent = TEventType::FocusIn;
constexpr TEventType kFocusOutEvent = TEventType::FocusOut;
}  // namespace
}  // namespace vespra::display

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "platform/display/KeyNames.h"
#include "platform/display/TimerQueue.h"
#include "platform/gfx/Palette.h"
#include "platform/win/CodePage.h"

namespace vespra::display {
namespace {

constexpr unsigned long kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 4;
constexpr int kMapWaitMs = 1000;
constexpr int kSelectionWaitMs = 1000;

// ---- Error handlers -----------------------------------------------------------------------
// Xlib's handlers are global to the process, and the defaults end it: an X protocol error
// (a BadWindow after the window manager destroyed something) or a broken connection would take
// the host down with our dialog. Ours swallow what happens on our connections and hand every
// other connection's errors to whatever handler the host had, so the host keeps its own
// behaviour. They are removed again when our last connection closes: the library may be
// unloaded, and a handler must not point into unloaded code.

std::vector<Display*>& OurDisplays() {
  static std::vector<Display*> displays;
  return displays;
}
XErrorHandler gPreviousError = nullptr;
XIOErrorHandler gPreviousIOError = nullptr;

bool IsOurs(Display* d) {
  const auto& ours = OurDisplays();
  return std::find(ours.begin(), ours.end(), d) != ours.end();
}

int OnError(Display* d, XErrorEvent* e) {
  if (IsOurs(d)) return 0;
  return gPreviousError ? gPreviousError(d, e) : 0;
}

int OnIOError(Display* d) {
  // Returning lets Xlib go on to the connection's exit handler, which marks the display dead.
  if (IsOurs(d)) return 0;
  return gPreviousIOError ? gPreviousIOError(d) : 0;
}

void AddOurDisplay(Display* d) {
  if (OurDisplays().empty()) {
    gPreviousError = XSetErrorHandler(OnError);
    gPreviousIOError = XSetIOErrorHandler(OnIOError);
  }
  OurDisplays().push_back(d);
}

void RemoveOurDisplay(Display* d) {
  std::erase(OurDisplays(), d);
  if (!OurDisplays().empty()) return;
  // Only put the host's handlers back where ours are still the ones installed.
  if (XErrorHandler current = XSetErrorHandler(gPreviousError); current != OnError) XSetErrorHandler(current);
  if (XIOErrorHandler current = XSetIOErrorHandler(gPreviousIOError); current != OnIOError)
    XSetIOErrorHandler(current);
}

// ---- Text ---------------------------------------------------------------------------------

// Latin-1 for the old STRING properties: the code page's extra characters become "?".
std::string Cp1252ToLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const char32_t u = win::Cp1252ToUnicode(static_cast<unsigned char>(c));
    out += u <= 0xFF ? char(u) : '?';
  }
  return out;
}

std::string Latin1ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes 0x80..0x9F are control characters in Latin-1 and mean something else in the code page.
    out += (u >= 0x80 && u < 0xA0) ? '?' : char(u);
  }
  return out;
}

// The code page 1252 character a keysym types, or 0.
unsigned char CharOfKeysym(KeySym sym) {
  char32_t u = 0;
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) u = char32_t(sym);
  else if ((sym & 0xFF000000) == 0x01000000) u = char32_t(sym & 0x00FFFFFF);
  else if (sym == XK_EuroSign) u = 0x20AC;
  if (!u) return 0;
  return win::UnicodeToCp1252(u).value_or(0);
}

std::uint64_t SteadyMs() {
  using namespace std::chrono;
  return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool NativeIsLittleEndian() { return std::endian::native == std::endian::little; }

// The start-up benchmark (bench/startup.py) times a process to the moment its first dialog
// picture is on the server. With VESPRA_BENCH_MARK set, the first Present to a shown dialog in
// the process waits for the server and then says so on standard output, once.
bool gFrameMarkDone = false;

bool FrameMarkWanted() {
  const char* mark = std::getenv("VESPRA_BENCH_MARK");
  return !gFrameMarkDone && mark && *mark;
}

// ---- The display --------------------------------------------------------------------------

class TX11Display final : public IDisplay {
 public:
  TX11Display(Display* dpy, std::string name) : Dpy_(dpy), Name_(std::move(name)), Start_(SteadyMs()) {
    AddOurDisplay(Dpy_);
    XSetIOErrorExitHandler(Dpy_, &TX11Display::OnConnectionLost, this);
    Screen_ = DefaultScreen(Dpy_);
    Root_ = RootWindow(Dpy_, Screen_);
    Visual_ = DefaultVisual(Dpy_, Screen_);
    Depth_ = DefaultDepth(Dpy_, Screen_);
    ScreenWidth_ = DisplayWidth(Dpy_, Screen_);
    ScreenHeight_ = DisplayHeight(Dpy_, Screen_);
    // Pictures are copied row by row when the server's pixels are ours (0x00RRGGBB in 32 bits).
    Direct_ = Visual_->c_class == TrueColor && Visual_->red_mask == 0xFF0000 && Visual_->green_mask == 0xFF00 &&
              Visual_->blue_mask == 0xFF && (Depth_ == 24 || Depth_ == 32);
    InternAtoms();
    // An unmapped window of our own owns the clipboard and receives its transfers.
    XSetWindowAttributes attrs{};
    attrs.event_mask = PropertyChangeMask;
    Utility_ = XCreateWindow(Dpy_, Root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                             CWEventMask, &attrs);
    Gc_ = XCreateGC(Dpy_, Root_, 0, nullptr);
  }

  ~TX11Display() override {
    if (!Dead_) {
      for (auto& [id, win] : Windows_) FreeWindow(win);
      XDestroyWindow(Dpy_, Utility_);
    } else {
      for (auto& [id, win] : Windows_) FreeImage(win);
    }
    // Freeing a GC and closing a connection that broke are safe with Xlib 1.8: they free the
    // memory on our side, and Xlib no longer writes to a connection that had an I/O error.
    XFreeGC(Dpy_, Gc_);
    XCloseDisplay(Dpy_);
    RemoveOurDisplay(Dpy_);
  }

  TWindowId OpenWindow(const TWindowSpec& window) override {
    if (Dead_) return 0;
    const TWindowId id = NextId_++;
    TWindow& win = Windows_[id];
    win.Attributes = window;
    win.Attributes.Icon = nullptr;
    const gfx::TRect& b = window.Bounds;
    const unsigned width = unsigned(std::max(1, b.Width())), height = unsigned(std::max(1, b.Height()));
    XSetWindowAttributes attrs{};
    unsigned long mask = CWBackPixel | CWEventMask | CWBitGravity;
    attrs.background_pixel = ColorPixel(gfx::palette::Silver);
    attrs.bit_gravity = NorthWestGravity;
    if (window.Kind == TWindowKind::Popup) {
      attrs.override_redirect = True;
      attrs.save_under = True;
      attrs.event_mask = ExposureMask | StructureNotifyMask;
      mask |= CWOverrideRedirect | CWSaveUnder;
    } else {
      attrs.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                         LeaveWindowMask | ExposureMask | FocusChangeMask | StructureNotifyMask;
    }
    win.Xid = XCreateWindow(Dpy_, Root_, b.Left, b.Top, width, height, 0, CopyFromParent, InputOutput,
                            CopyFromParent, mask, &attrs);
    ById_[win.Xid] = id;

    if (window.Kind == TWindowKind::Dialog) {
      SetSizeHints(win);
      XWMHints hints{};
      hints.flags = InputHint | StateHint;
      hints.input = True;
      hints.initial_state = NormalState;
      XSetWMHints(Dpy_, win.Xid, &hints);
      XClassHint cls{const_cast<char*>("vespra"), const_cast<char*>("Vespra")};
      XSetClassHint(Dpy_, win.Xid, &cls);
      Atom protocols[] = {A_.WmDeleteWindow};
      XSetWMProtocols(Dpy_, win.Xid, protocols, 1);
      Atom type = A_.TypeDialog;
      XChangeProperty(Dpy_, win.Xid, A_.WindowType, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&type), 1);
      if (window.Modal) {
        Atom state = A_.StateModal;
        XChangeProperty(Dpy_, win.Xid, A_.State, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&state), 1);
      }
      if (const TWindow* owner = Find(window.Owner)) XSetTransientForHint(Dpy_, win.Xid, owner->Xid);
      if (window.Icon) SetIcon(win, *window.Icon);
      SetTitleProperties(win, window.Title);
    } else {
      Atom type = A_.TypeTooltip;
      XChangeProperty(Dpy_, win.Xid, A_.WindowType, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&type), 1);
    }
    return id;
  }

  void DestroyWindow(TWindowId w) override {
    auto it = Windows_.find(w);
    if (it == Windows_.end()) return;
    if (!Dead_) FreeWindow(it->second);
    else FreeImage(it->second);
    ById_.erase(it->second.Xid);
    Windows_.erase(it);
    // Nothing may arrive for a window that is gone.
    std::erase_if(Queue_, [w](const TEvent& e) { return e.Window == w; });
    Timers_.KillWindow(w);
    if (LastPress_.Window == w) LastPress_ = {};
  }

  void SetBounds(TWindowId w, const gfx::TRect& b) override {
    TWindow* win = Find(w);
    if (!win || Dead_) return;
    win->Attributes.Bounds = b;
    if (win->Attributes.Kind == TWindowKind::Dialog) SetSizeHints(*win);
    XMoveResizeWindow(Dpy_, win->Xid, b.Left, b.Top, unsigned(std::max(1, b.Width())),
                      unsigned(std::max(1, b.Height())));
    XFlush(Dpy_);
  }

  void SetTitle(TWindowId w, const std::string& title) override {
    TWindow* win = Find(w);
    if (!win || Dead_) return;
    win->Attributes.Title = title;
    if (win->Attributes.Kind == TWindowKind::Dialog) SetTitleProperties(*win, title);
    XFlush(Dpy_);
  }

  void Show(TWindowId w) override {
    TWindow* win = Find(w);
    if (!win || Dead_) return;
    if (win->Attributes.Kind == TWindowKind::Popup) {
      XMapRaised(Dpy_, win->Xid);
      PutPicture(*win);
      XFlush(Dpy_);
      win->Visible = true;
      return;
    }
    if (!win->Visible) {
      // A window manager may have moved the window while it was hidden; ask for the place again.
      SetSizeHints(*win);
      XMoveWindow(Dpy_, win->Xid, win->Attributes.Bounds.Left, win->Attributes.Bounds.Top);
      XMapRaised(Dpy_, win->Xid);
      win->Visible = true;
      // The focus can only go to a viewable window: wait until the server (or the window
      // manager, which may hold the map back) has mapped it. The MapNotify is taken off the
      // queue; every other event stays where it is.
      XEvent e;
      WaitFor(win->Xid, MapNotify, kMapWaitMs, e);
      // A picture presented before the window was mapped went nowhere; it goes now, without
      // waiting for the exposure to come round.
      PutPicture(*win);
    }
    Focus(*win);
  }

  void Hide(TWindowId w) override {
    TWindow* win = Find(w);
    if (!win || Dead_ || !win->Visible) return;
    win->Visible = false;
    if (win->Attributes.Kind == TWindowKind::Dialog) XWithdrawWindow(Dpy_, win->Xid, Screen_);
    else XUnmapWindow(Dpy_, win->Xid);
    XFlush(Dpy_);
  }

  void Activate(TWindowId w) override {
    TWindow* win = Find(w);
    if (!win || Dead_ || !win->Visible || win->Attributes.Kind != TWindowKind::Dialog) return;
    // A window manager is asked in its own terms; without one the focus is set directly.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = win->Xid;
    e.xclient.message_type = A_.ActiveWindow;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // from an application
    e.xclient.data.l[1] = long(LastTime_);
    XSendEvent(Dpy_, Root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XRaiseWindow(Dpy_, win->Xid);
    Focus(*win);
  }

  void Present(TWindowId w, const gfx::TFramebuffer& picture) override {
    TWindow* win = Find(w);
    if (!win || Dead_ || picture.Width() <= 0 || picture.Height() <= 0) return;
    if (!win->Image || win->Image->width != picture.Width() || win->Image->height != picture.Height()) {
      FreeImage(*win);
      win->Image = MakeImage(picture.Width(), picture.Height());
      if (!win->Image) return;
    }
    XImage* img = win->Image;
    if (Direct_) {
      for (int y = 0; y < picture.Height(); ++y)
        std::memcpy(img->data + std::size_t(y) * img->bytes_per_line, picture.Data() + std::size_t(y) * picture.Width(),
                    std::size_t(picture.Width()) * 4);
    } else {
      for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) XPutPixel(img, x, y, ColorPixel(picture.Pixel(x, y)));
    }
    PutPicture(*win);
    XFlush(Dpy_);
    // A picture presented before the window is mapped is not on the screen yet.
    if (win->Attributes.Kind == TWindowKind::Dialog && win->Visible && FrameMarkWanted()) {
      XSync(Dpy_, False);
      gFrameMarkDone = true;
      std::fputs("VESPRA_FRAME_ON_SCREEN\n", stdout);
      std::fflush(stdout);
    }
  }

  void Sync() override {
    if (!Dead_) XSync(Dpy_, False);
  }

  TWaitResult WaitEvent(TEvent& out) override {
    while (true) {
      if (!Queue_.empty()) {
        out = Queue_.front();
        Queue_.pop_front();
        return TWaitResult::Event;
      }
      if (Dead_) return TWaitResult::Quit;
      // XPending flushes our requests and reads what the server has sent.
      if (XPending(Dpy_) > 0) {
        XEvent e;
        XNextEvent(Dpy_, &e);
        Translate(e);
        continue;
      }
      if (Dead_) continue;
      if (FireDueTimer(out)) return TWaitResult::Event;
      pollfd fd{ConnectionNumber(Dpy_), POLLIN, 0};
      poll(&fd, 1, TimeoutToNextTimer());
      // A hang-up shows itself to the next XPending, which then reports the broken connection.
    }
  }

  bool Alive() const override { return !Dead_; }

  void SetTimer(TWindowId w, std::uint32_t id, std::uint32_t ms) override {
    if (Find(w)) Timers_.Set(w, id, ms, SteadyMs());
  }

  void KillTimer(TWindowId w, std::uint32_t id) override { Timers_.Kill(w, id); }

  std::uint64_t NowMs() const override { return SteadyMs() - Start_; }

  gfx::TSize ScreenSize() const override {
    // The size is kept from the start, so that it can still be answered once the server is gone.
    return {ScreenWidth_, ScreenHeight_};
  }

  void SetClipboardText(const std::string& text) override {
    Clipboard_ = text;
    if (Dead_) return;
    XSetSelectionOwner(Dpy_, A_.Clipboard, Utility_, LastTime_);
    XFlush(Dpy_);
  }

  std::optional<std::string> ClipboardText() override {
    if (Dead_) return Clipboard_;
    const Window owner = XGetSelectionOwner(Dpy_, A_.Clipboard);
    if (owner == Utility_) return Clipboard_;
    if (owner == None) return std::nullopt;
    // Another client holds it: ask for UTF-8 first, then for the old Latin-1 form.
    for (const Atom target : {A_.Utf8String, Atom(XA_STRING)}) {
      XDeleteProperty(Dpy_, Utility_, A_.Transfer);
      XConvertSelection(Dpy_, A_.Clipboard, target, A_.Transfer, Utility_, LastTime_);
      XEvent e;
      if (!WaitFor(Utility_, SelectionNotify, kSelectionWaitMs, e)) return std::nullopt;
      if (e.xselection.property == None) continue;
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      // A date is short: a transfer larger than 1 MB, or one in pieces (INCR), is not taken.
      if (XGetWindowProperty(Dpy_, Utility_, A_.Transfer, 0, 1 << 18, True, AnyPropertyType, &type, &format, &count,
                             &after, &data) != Success)
        return std::nullopt;
      std::string bytes;
      if (data && format == 8) bytes.assign(reinterpret_cast<char*>(data), count);
      if (data) XFree(data);
      if (type == A_.Incr || format != 8 || after > 0) return std::nullopt;
      if (type == A_.Utf8String) return win::Utf8ToCp1252(bytes);
      return Latin1ToCp1252(bytes);
    }
    return std::nullopt;
  }

 private:
  struct TWindow {
    TWindowSpec Attributes;
    Window Xid = 0;
    bool Visible = false;
    XImage* Image = nullptr;  // the last picture presented, kept to answer exposures at once
  };
  struct TPress {
    TWindowId Window = 0;
    unsigned Button = 0;
    Time When = 0;
    int X = 0, Y = 0;
  };
  struct TAtoms {
    Atom WmProtocols, WmDeleteWindow, WindowType, TypeDialog, TypeTooltip, State, StateModal, Icon, Name,
        Utf8String, Clipboard, Targets, Transfer, Incr, ActiveWindow;
  };

  static void OnConnectionLost(Display*, void* self) {
    // Only a flag and a line: nothing may talk to a connection that broke. The line takes the
    // place of the notice Xlib's own handler would have written, so that the user learns why the
    // dialog went away.
    auto* display = static_cast<TX11Display*>(self);
    if (!display->Dead_)
      std::fprintf(stderr, "vespra: the connection to display %s was lost\n", display->Name_.c_str());
    display->Dead_ = true;
  }

  void InternAtoms() {
    const char* names[] = {"WM_PROTOCOLS",      "WM_DELETE_WINDOW",      "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_STATE",
                           "_NET_WM_STATE_MODAL", "_NET_WM_ICON",         "_NET_WM_NAME",
                           "UTF8_STRING",       "CLIPBOARD",             "TARGETS",
                           "VESPRA_SELECTION",  "INCR",                  "_NET_ACTIVE_WINDOW"};
    Atom atoms[std::size(names)] = {};
    XInternAtoms(Dpy_, const_cast<char**>(names), int(std::size(names)), False, atoms);
    Atom* fields[] = {&A_.WmProtocols, &A_.WmDeleteWindow, &A_.WindowType, &A_.TypeDialog, &A_.TypeTooltip,
                      &A_.State,       &A_.StateModal,     &A_.Icon,       &A_.Name,       &A_.Utf8String,
                      &A_.Clipboard,   &A_.Targets,        &A_.Transfer,   &A_.Incr,       &A_.ActiveWindow};
    for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = atoms[i];
  }

  TWindow* Find(TWindowId w) {
    auto it = Windows_.find(w);
    return it == Windows_.end() ? nullptr : &it->second;
  }

  TWindowId IdOf(Window xid) const {
    auto it = ById_.find(xid);
    return it == ById_.end() ? 0 : it->second;
  }

  unsigned long ColorPixel(gfx::TRgb c) const {
    if (Direct_) return c & 0xFFFFFF;
    auto channel = [](int value, unsigned long mask) -> unsigned long {
      if (!mask) return 0;
      const int shift = std::countr_zero(mask);
      const int bits = std::popcount(mask);
      return ((unsigned long)(value) >> (8 - std::min(bits, 8))) << shift & mask;
    };
    return channel(gfx::RedOf(c), Visual_->red_mask) | channel(gfx::GreenOf(c), Visual_->green_mask) |
           channel(gfx::BlueOf(c), Visual_->blue_mask);
  }

  XImage* MakeImage(int width, int height) {
    XImage* img = XCreateImage(Dpy_, Visual_, unsigned(Depth_), ZPixmap, 0, nullptr, unsigned(width),
                               unsigned(height), 32, 0);
    if (!img) return nullptr;
    img->data = static_cast<char*>(std::calloc(std::size_t(img->bytes_per_line), std::size_t(height)));
    if (!img->data) {
      XDestroyImage(img);
      return nullptr;
    }
    // Our pixels are native 32-bit words; Xlib swaps them on the way if the server wants the other order.
    if (Direct_ && img->bits_per_pixel == 32) img->byte_order = NativeIsLittleEndian() ? LSBFirst : MSBFirst;
    return img;
  }

  void FreeImage(TWindow& win) {
    if (win.Image) XDestroyImage(win.Image);  // frees the pixel memory too
    win.Image = nullptr;
  }

  void FreeWindow(TWindow& win) {
    FreeImage(win);
    XDestroyWindow(Dpy_, win.Xid);
    XFlush(Dpy_);
  }

  void PutPicture(TWindow& win) {
    if (!win.Image) return;
    XPutImage(Dpy_, win.Xid, Gc_, win.Image, 0, 0, 0, 0, unsigned(win.Image->width), unsigned(win.Image->height));
  }

  void SetSizeHints(TWindow& win) {
    const gfx::TRect& b = win.Attributes.Bounds;
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    // Position from the program and the user both, so that a window manager leaves the place
    // alone; a static gravity makes the position that of the client area, not of the frame; and
    // equal minimum and maximum sizes make the dialog fixed in size.
    hints->flags = USPosition | PPosition | PSize | PMinSize | PMaxSize | PWinGravity;
    hints->x = b.Left;
    hints->y = b.Top;
    hints->width = hints->min_width = hints->max_width = std::max(1, b.Width());
    hints->height = hints->min_height = hints->max_height = std::max(1, b.Height());
    hints->win_gravity = StaticGravity;
    XSetWMNormalHints(Dpy_, win.Xid, hints);
    XFree(hints);
  }

  void SetTitleProperties(TWindow& win, const std::string& title) {
    const std::string utf8 = win::Cp1252ToUtf8(title);
    const std::string latin1 = Cp1252ToLatin1(title);
    XChangeProperty(Dpy_, win.Xid, A_.Name, A_.Utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
    XChangeProperty(Dpy_, win.Xid, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
  }

  void SetIcon(TWindow& win, const gfx::TFramebuffer& icon) {
    if (icon.Width() <= 0 || icon.Height() <= 0) return;
    // Format 32 properties travel as longs in Xlib, whatever the size of a long.
    std::vector<long> data;
    data.reserve(2 + std::size_t(icon.Width()) * icon.Height());
    data.push_back(icon.Width());
    data.push_back(icon.Height());
    const std::uint32_t* pixels = icon.Data();
    const std::size_t count = std::size_t(icon.Width()) * icon.Height();
    const bool hasAlpha = std::any_of(pixels, pixels + count, [](std::uint32_t p) { return (p >> 24) != 0; });
    for (std::size_t i = 0; i < count; ++i)
      data.push_back(long(hasAlpha ? pixels[i] : (0xFF000000u | pixels[i])));
    XChangeProperty(Dpy_, win.Xid, A_.Icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), int(data.size()));
  }

  void Focus(TWindow& win) {
    XSetInputFocus(Dpy_, win.Xid, RevertToParent, CurrentTime);
    XFlush(Dpy_);
  }

  // Waits for one event of a type on a window, taking only that event off the queue.
  bool WaitFor(Window xid, int type, int timeoutMs, XEvent& e) {
    const std::uint64_t deadline = SteadyMs() + std::uint64_t(timeoutMs);
    while (!Dead_) {
      if (XCheckTypedWindowEvent(Dpy_, xid, type, &e)) return true;
      if (Dead_) break;
      const std::uint64_t now = SteadyMs();
      if (now >= deadline) break;
      pollfd fd{ConnectionNumber(Dpy_), POLLIN, 0};
      poll(&fd, 1, int(deadline - now));
    }
    return false;
  }

  int TimeoutToNextTimer() const {
    const std::optional<std::uint64_t> next = Timers_.NextDue();
    if (!next) return -1;
    const std::uint64_t now = SteadyMs();
    return *next <= now ? 0 : int(std::min<std::uint64_t>(*next - now, 1u << 30));
  }

  bool FireDueTimer(TEvent& out) {
    const std::optional<TEvent> due = Timers_.TakeDue(SteadyMs());
    if (due) out = *due;
    return due.has_value();
  }

  static unsigned ShiftOf(unsigned state) {
    unsigned shift = 0;
    if (state & ShiftMask) shift |= ssShift;
    if (state & ControlMask) shift |= ssCtrl;
    if (state & Mod1Mask) shift |= ssAlt;
    return shift;
  }

  void Push(TEvent e) { Queue_.push_back(e); }

  void Translate(XEvent& e) {
    switch (e.type) {
      case SelectionRequest: return AnswerSelectionRequest(e.xselectionrequest);
      case SelectionClear:
        if (e.xselectionclear.selection == A_.Clipboard) Clipboard_.reset();
        return;
      case MappingNotify:
        if (e.xmapping.request == MappingKeyboard || e.xmapping.request == MappingModifier)
          XRefreshKeyboardMapping(&e.xmapping);
        return;
      default: break;
    }
    const TWindowId w = IdOf(e.xany.window);
    if (!w) return;
    TEvent out;
    out.Window = w;
    switch (e.type) {
      case KeyPress:
      case KeyRelease: return TranslateKey(e, out);
      case ButtonPress:
      case ButtonRelease: return TranslateButton(e.xbutton, out);
      case MotionNotify: {
        LastTime_ = e.xmotion.time;
        // Only the latest of a run of moves matters.
        XEvent next;
        if (XEventsQueued(Dpy_, QueuedAlready) > 0) {
          XPeekEvent(Dpy_, &next);
          if (next.type == MotionNotify && next.xmotion.window == e.xmotion.window) return;
        }
        out.Type = TEventType::MouseMove;
        out.X = e.xmotion.x;
        out.Y = e.xmotion.y;
        out.Shift = ShiftOf(e.xmotion.state);
        return Push(out);
      }
      case LeaveNotify:
        if (e.xcrossing.mode != NotifyNormal) return;
        out.Type = TEventType::MouseLeave;
        return Push(out);
      case Expose:
        if (e.xexpose.count != 0) return;
        PutPicture(*Find(w));
        // One waiting Expose a window is enough: it paints the whole picture.
        for (const TEvent& queued : Queue_)
          if (queued.Type == kExposeEvent && queued.Window == w) return;
        out.Type = kExposeEvent;
        return Push(out);
      case FocusIn:
      case FocusOut:
        if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab) return;
        if (e.xfocus.detail == NotifyPointer || e.xfocus.detail == NotifyInferior) return;
        out.Type = e.type == FocusIn ? kFocusInEvent : kFocusOutEvent;
        return Push(out);
      case ClientMessage:
        if (e.xclient.message_type == A_.WmProtocols && e.xclient.format == 32 &&
            Atom(e.xclient.data.l[0]) == A_.WmDeleteWindow) {
          out.Type = TEventType::Close;
          return Push(out);
        }
        return;
      case UnmapNotify:
        // The window manager (or the user through it) may hide a dialog; it counts as hidden.
        Find(w)->Visible = false;
        return;
      default: return;
    }
  }

  void TranslateKey(XEvent& e, TEvent& out) {
    XKeyEvent& key = e.xkey;
    LastTime_ = key.time;
    out.Shift = ShiftOf(key.state);
    if (e.type == KeyRelease) {
      // Auto-repeat sends release and press pairs with one time stamp; Windows sends only
      // further key downs, so the release of such a pair is dropped.
      if (XEventsQueued(Dpy_, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(Dpy_, &next);
        if (next.type == KeyPress && next.xkey.keycode == key.keycode && next.xkey.time == key.time &&
            next.xkey.window == key.window)
          return;
      }
    }
    char buffer[16];
    KeySym sym = NoSymbol;
    XLookupString(&key, buffer, sizeof buffer, &sym, nullptr);
    std::optional<TKeyName> name;
    if (const char* text = XKeysymToString(sym)) name = FindKeyName(text);
    std::optional<TKeyName> base = name;
    if (!base) {
      // A keysym of another layout (eacute) still has the key's virtual key in its first level.
      if (const char* text = XKeysymToString(XLookupKeysym(&key, 0))) base = FindKeyName(text);
    }
    out.Type = e.type == KeyPress ? TEventType::KeyDown : TEventType::KeyUp;
    out.Key = base ? base->Key : 0;
    Push(out);
    if (e.type != KeyPress || (out.Shift & ssCtrl)) return;
    // The keysym already has the level that Shift, Caps Lock or AltGr chose; our table knows the
    // control characters and the numeric pad, the keysym itself every other character.
    const unsigned char c = name && name->Char ? name->Char : CharOfKeysym(sym);
    if (!c || c == 0x7F) return;
    TEvent typed = out;
    typed.Type = TEventType::Char;
    typed.Key = 0;
    typed.Char = c;
    Push(typed);
  }

  void TranslateButton(const XButtonEvent& b, TEvent& out) {
    LastTime_ = b.time;
    if (b.button < 1 || b.button > 3) return;  // the wheel is not used
    out.Button = b.button == 1 ? TMouseButton::Left : b.button == 2 ? TMouseButton::Middle : TMouseButton::Right;
    out.X = b.x;
    out.Y = b.y;
    out.Shift = ShiftOf(b.state);
    if (b.type == ButtonRelease) {
      out.Type = TEventType::MouseUp;
      return Push(out);
    }
    out.Type = TEventType::MouseDown;
    const bool near = std::abs(b.x - LastPress_.X) <= kDoubleClickDistance &&
                      std::abs(b.y - LastPress_.Y) <= kDoubleClickDistance;
    out.DoubleClick = LastPress_.Window == out.Window && LastPress_.Button == b.button && near &&
                      b.time - LastPress_.When <= kDoubleClickMs;
    // After a double click the next press starts afresh.
    LastPress_ = out.DoubleClick ? TPress{} : TPress{out.Window, b.button, b.time, b.x, b.y};
    Push(out);
  }

  void AnswerSelectionRequest(const XSelectionRequestEvent& r) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    reply.xselection.property = None;
    // Old clients name no property; the target then serves as one.
    const Atom property = r.property == None ? r.target : r.property;
    if (r.selection == A_.Clipboard && r.owner == Utility_ && Clipboard_) {
      if (r.target == A_.Targets) {
        Atom targets[] = {A_.Targets, A_.Utf8String, XA_STRING};
        XChangeProperty(Dpy_, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(targets), int(std::size(targets)));
        reply.xselection.property = property;
      } else if (r.target == A_.Utf8String || r.target == XA_STRING) {
        const std::string text = r.target == XA_STRING ? Cp1252ToLatin1(*Clipboard_) : win::Cp1252ToUtf8(*Clipboard_);
        XChangeProperty(Dpy_, r.requestor, property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
        reply.xselection.property = property;
      }
    }
    XSendEvent(Dpy_, r.requestor, False, NoEventMask, &reply);
    XFlush(Dpy_);
  }

  Display* Dpy_;
  std::string Name_;  // as DISPLAY gave it, for messages
  std::uint64_t Start_;
  bool Dead_ = false;
  int Screen_ = 0;
  int ScreenWidth_ = 0, ScreenHeight_ = 0;
  Window Root_ = 0;
  Visual* Visual_ = nullptr;
  int Depth_ = 0;
  bool Direct_ = false;
  Window Utility_ = 0;
  GC Gc_ = nullptr;
  TAtoms A_{};
  std::map<TWindowId, TWindow> Windows_;
  std::map<Window, TWindowId> ById_;
  TWindowId NextId_ = 1;
  std::deque<TEvent> Queue_;
  TTimerQueue Timers_;
  TPress LastPress_;
  Time LastTime_ = CurrentTime;
  std::optional<std::string> Clipboard_;
};

}  // namespace

namespace {

// Xlib keeps caches it never frees (atoms, resource quarks, locale data). If a host unloads the
// library and Xlib goes with it, each load and unload on X11 would lose them; keeping Xlib mapped
// for the rest of the process costs nothing and keeps them reachable and reused.
void KeepXlibLoaded() {
  static const bool kept = [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&XOpenDisplay), &info) && info.dli_fname)
      dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return true;
  }();
  (void)kept;
}

}  // namespace

std::unique_ptr<IDisplay> OpenX11Display(const std::string& name, std::string& error) {
  KeepXlibLoaded();
  Display* dpy = XOpenDisplay(name.c_str());
  if (!dpy) {
    error = "cannot open display " + name;
    return nullptr;
  }
  auto display = std::make_unique<TX11Display>(dpy, name);
  if (!display->Alive()) {
    error = "the connection to display " + name + " broke while it was being set up";
    return nullptr;
  }
  error.clear();
  return display;
}

}  // namespace vespra::display
