#include "platform/display/x11/X11Display.h"

// Xlib defines FocusIn and FocusOut as macros, so the seam's event types of those names are
// given other names here, before Xlib is seen.
namespace vespra::display {
namespace {
constexpr TEventType kFocusInEvent = TEventType::FocusIn;
constexpr TEventType kFocusOutEvent = TEventType::FocusOut;
}  // namespace
}  // namespace vespra::display

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/display/KeyNames.h"
#include "platform/display/ScaleSetting.h"
#include "platform/display/TimerQueue.h"
#include "platform/display/x11/AttachedWindow.h"
#include "platform/display/x11/BenchMark.h"
#include "platform/display/x11/ErrorTrap.h"
#include "platform/display/x11/HostWindow.h"
#include "platform/display/x11/ScreenFormat.h"
#include "platform/display/x11/ScreenScale.h"
#include "platform/display/x11/ServerPicture.h"
#include "platform/display/x11/ServerProbe.h"
#include "platform/display/x11/Xlib.h"
#include "platform/gfx/Palette.h"
#include "platform/win/CodePage.h"
#include "platform/win/Excerpt.h"

namespace vespra::display {
namespace {

constexpr unsigned long kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 4;
constexpr int kMapWaitMs = 1000;
constexpr int kSelectionWaitMs = 1000;
// A window manager that is busy starting up may take a while to answer; one that says it answers
// and never does costs a centred dialog this once.
constexpr int kFrameExtentsWaitMs = 1000;
// How long a server may take to answer the connection set-up; a link that slow is not usable.
constexpr int kSetupLimitMs = 5000;
// The wait after a dialog's map that gives the server and a compositor their turn; long for them,
// short for a person.
constexpr int kSettleMs = 1;

// What a window manager is told it may offer a dialog (_MOTIF_WM_HINTS): moving and closing, a
// border, a title and the window menu; no minimising, maximising or resizing.
struct TMotifHints {
  long Flags, Functions, Decorations, InputMode, StatusBits;
};
constexpr long kMotifFunctions = 1L << 0, kMotifDecorations = 1L << 1;
constexpr long kMotifMove = 1L << 2, kMotifClose = 1L << 5;
constexpr long kMotifBorder = 1L << 1, kMotifTitle = 1L << 3, kMotifMenu = 1L << 4;
constexpr TMotifHints kDialogMotifHints = {kMotifFunctions | kMotifDecorations, kMotifMove | kMotifClose,
                                           kMotifBorder | kMotifTitle | kMotifMenu, 0, 0};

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

// What a dialog's window takes from the server.
constexpr long kDialogEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                               LeaveWindowMask | FocusChangeMask | StructureNotifyMask | PropertyChangeMask;

// The atoms every display needs, in the order of TAtoms.
constexpr const char* kAtomNames[] = {
    "WM_PROTOCOLS",          "WM_DELETE_WINDOW",      "_NET_WM_WINDOW_TYPE",          "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_STATE",   "_NET_WM_STATE_MODAL",          "_NET_WM_ICON",
    "_NET_WM_NAME",          "UTF8_STRING",           "CLIPBOARD",                    "TARGETS",
    "VESPRA_SELECTION",      "INCR",                  "_NET_ACTIVE_WINDOW",           "_MOTIF_WM_HINTS",
    "_NET_WM_STATE_HIDDEN",  "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_PID",    "_NET_CLIENT_LIST"};

// ---- The display --------------------------------------------------------------------------

class TX11Display final : public IDisplay {
 public:
  // `probe` answered the set-up and may have interned the atoms of kAtomNames. Its connection is
  // kept until the first event wait, when the dialog is on the screen: the server's work of
  // ending it then comes after the first picture instead of before it.
  TX11Display(const TXlib& xlib, Display* dpy, std::string name, std::unique_ptr<TServerProbe> probe)
      : X_(xlib), Dpy_(dpy), Name_(std::move(name)), Start_(SteadyMs()), Probe_(std::move(probe)) {
    TrapErrorsOf(X_, Dpy_);
    X_.SetIOErrorExitHandler(Dpy_, &TX11Display::OnConnectionLost, this);
    Screen_ = DefaultScreen(Dpy_);
    Root_ = RootWindow(Dpy_, Screen_);
    ScreenWidth_ = DisplayWidth(Dpy_, Screen_);
    ScreenHeight_ = DisplayHeight(Dpy_, Screen_);
    InternAtoms(Probe_->Atoms());
    // Xlib read the screen's resources when it connected, so this costs no request.
    const char* resources = X_.ResourceManagerString(Dpy_);
    Scale_ = RequestedScale().value_or(ScreenScale(resources ? resources : "", std::getenv("GDK_SCALE")));
    Gc_ = X_.CreateGC(Dpy_, Root_, 0, nullptr);
  }

  ~TX11Display() override {
    if (!Dead_) {
      for (auto& [id, win] : Windows_) FreeWindow(win);
      if (Utility_) X_.DestroyWindow(Dpy_, Utility_);
      FreeScreenFormat(X_, Dpy_, Format_);
    }
    // Freeing a GC and closing a connection that broke are safe with Xlib 1.8: they free the
    // memory on our side, and Xlib no longer writes to a connection that had an I/O error.
    X_.FreeGC(Dpy_, Gc_);
    X_.CloseDisplay(Dpy_);
    ReleaseErrorsOf(X_, Dpy_);
  }

  // Settles how pictures become the screen's pixels; false, with the reason, on a screen the
  // backend cannot draw on.
  bool ChooseFormat(std::string& error) {
    std::optional<TScreenFormat> format = ChooseScreenFormat(X_, Dpy_, Name_, error);
    if (!format) return false;
    Format_ = std::move(*format);
    return true;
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
    attrs.background_pixel = Format_.Pixels.Pixel(gfx::palette::Silver);
    attrs.bit_gravity = NorthWestGravity;
    if (window.Kind == TWindowKind::Popup) {
      attrs.override_redirect = True;
      attrs.save_under = True;
      attrs.event_mask = StructureNotifyMask;
      mask |= CWOverrideRedirect | CWSaveUnder;
    } else {
      // Property changes are selected once the window's own properties are set: the changes
      // we make ourselves would only come back as events that nothing reads.
      attrs.event_mask = kDialogEvents & ~PropertyChangeMask;
    }
    win.Xid = X_.CreateWindow(Dpy_, Root_, b.Left, b.Top, width, height, 0, CopyFromParent, InputOutput,
                              CopyFromParent, mask, &attrs);
    ById_[win.Xid] = id;

    if (window.Kind == TWindowKind::Dialog) {
      SetSizeHints(win);
      const THostWindow host = HostOf(window);
      win.Group = host.Group;
      if (window.Modal) win.Blocked = host.Blocked;
      XWMHints hints{};
      hints.flags = InputHint | StateHint | (host.Group ? WindowGroupHint : 0);
      hints.input = True;
      hints.initial_state = NormalState;
      hints.window_group = host.Group;
      X_.SetWMHints(Dpy_, win.Xid, &hints);
      XClassHint cls{const_cast<char*>("vespra"), const_cast<char*>("Vespra")};
      X_.SetClassHint(Dpy_, win.Xid, &cls);
      // Set as a plain property: Xlib's own call interns WM_PROTOCOLS on every connection, a
      // round trip before the first map, while our atoms came with the set-up probe's answer.
      SetAtomProperty(win, A_.WmProtocols, A_.WmDeleteWindow);
      SetAtomProperty(win, A_.WindowType, A_.TypeDialog);
      if (window.Modal) SetAtomProperty(win, A_.State, A_.StateModal);
      TMotifHints motif = kDialogMotifHints;
      X_.ChangeProperty(Dpy_, win.Xid, A_.MotifHints, A_.MotifHints, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&motif), sizeof motif / sizeof(long));
      if (host.Transient) X_.SetTransientForHint(Dpy_, win.Xid, host.Transient);
      if (window.Icon) SetIcon(win, *window.Icon);
      SetTitleProperties(win, window.Title);
      X_.SelectInput(Dpy_, win.Xid, kDialogEvents);
    } else {
      SetAtomProperty(win, A_.WindowType, A_.TypeTooltip);
    }
    return id;
  }

  void DestroyWindow(TWindowId w) override {
    auto it = Windows_.find(w);
    if (it == Windows_.end()) return;
    if (!Dead_) FreeWindow(it->second);
    ById_.erase(it->second.Xid);
    Windows_.erase(it);
    // Nothing may arrive for a window that is gone.
    std::erase_if(Queue_, [w](const TEvent& e) { return e.Window == w; });
    Timers_.KillWindow(w);
    if (LastPress_.Window == w) LastPress_ = {};
  }

  void SetBounds(TWindowId w, const gfx::TRect& b) override {
    TWindow* win = Usable(w);
    if (!win) return;
    win->Attributes.Bounds = b;
    if (win->Attributes.Kind == TWindowKind::Dialog) SetSizeHints(*win);
    X_.MoveResizeWindow(Dpy_, win->Xid, b.Left, b.Top, unsigned(std::max(1, b.Width())),
                        unsigned(std::max(1, b.Height())));
    // A window not on the screen is placed by the requests that go with its map.
    if (win->Visible) X_.Flush(Dpy_);
  }

  void SetTitle(TWindowId w, const std::string& title) override {
    TWindow* win = Usable(w);
    if (!win) return;
    win->Attributes.Title = title;
    if (win->Attributes.Kind == TWindowKind::Dialog) SetTitleProperties(*win, title);
    X_.Flush(Dpy_);
  }

  void Show(TWindowId w) override {
    TWindow* win = Usable(w);
    if (!win) return;
    win->Shown = true;
    if (win->Attributes.Kind == TWindowKind::Popup) {
      X_.MapRaised(Dpy_, win->Xid);
      X_.Flush(Dpy_);
      win->Picture.Record();
      win->Visible = true;
    } else if (!win->Visible) {
      // A window manager may have moved the window while it was hidden; ask for the place again.
      // So may one that was asked for the window's frame before its first map (openbox, now and
      // then, while answering); a window never mapped and never asked about is still where it
      // was made or last placed.
      if (win->MappedBefore || win->ExtentsAsked) {
        SetSizeHints(*win);
        X_.MoveWindow(Dpy_, win->Xid, win->Attributes.Bounds.Left, win->Attributes.Bounds.Top);
      }
      win->MappedBefore = true;
      X_.MapRaised(Dpy_, win->Xid);
      win->Visible = true;
      // The focus can only go to a viewable window: wait until the server (or the window
      // manager, which may hold the map back) has mapped it. The MapNotify is taken off the
      // queue; every other event stays where it is.
      XEvent e;
      const bool mapped = WaitFor(win->Xid, MapNotify, kMapWaitMs, e);
      if (!mapped) {
        // A window manager that was starting up can lose the request (openbox does, and the
        // dialog would never appear): it is asked once more, without waiting again.
        X_.MapRaised(Dpy_, win->Xid);
        X_.Flush(Dpy_);
      }
      // A picture presented before the map is the window's background, which the server showed
      // with the map: it handles requests in order, so by its MapNotify it has the picture too.
      if (win->Picture.Sent())
        MarkFirstPicture(mapped ? TServerState::HasEverything : TServerState::MayLag);
      // The picture's record and the probe's ending wait until the server, the window manager
      // and a compositor have had their turn with the new window (WaitEvent).
      JustMapped_ = true;
    }
    if (win->Attributes.Kind == TWindowKind::Dialog) Focus(*win);
    RaiseShields(*win);
  }

  void Hide(TWindowId w) override {
    TWindow* win = Usable(w);
    // Our own intent counts, not the mapping: a dialog the window manager minimised is hidden too.
    if (!win || !win->Shown) return;
    win->Visible = win->Shown = false;
    LowerShields(*win);
    if (win->Attributes.Kind == TWindowKind::Dialog) X_.WithdrawWindow(Dpy_, win->Xid, Screen_);
    else X_.UnmapWindow(Dpy_, win->Xid);
    X_.Flush(Dpy_);
  }

  void Activate(TWindowId w) override {
    TWindow* win = Usable(w);
    if (!win || !win->Visible || win->Attributes.Kind != TWindowKind::Dialog) return;
    // A window manager is asked in its own terms; without one the focus is set directly.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = win->Xid;
    e.xclient.message_type = A_.ActiveWindow;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // from an application
    e.xclient.data.l[1] = long(LastTime_);
    X_.SendEvent(Dpy_, Root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    X_.RaiseWindow(Dpy_, win->Xid);
    Focus(*win);
  }

  // The picture lives on the server as the window's background pixmap: the server repaints
  // every exposure from it without asking us, and a new picture sends only what changed.
  void Present(TWindowId w, const gfx::TFramebuffer& picture) override {
    TWindow* win = Usable(w);
    if (!win || picture.Width() <= 0 || picture.Height() <= 0) return;
    win->Picture.Update(Target(), win->Xid, picture, win->Visible);
    // A dialog that is on the screen already shows its first picture now.
    if (win->Attributes.Kind == TWindowKind::Dialog && win->Visible) MarkFirstPicture(TServerState::MayLag);
  }

  void Sync() override {
    if (!Dead_) X_.Sync(Dpy_, False);
  }

  TWaitResult WaitEvent(TEvent& out) override {
    // Right after a dialog's map, the server and the clients that show the window have work to
    // do, often on this very CPU: one short wait lets them run before the work below, which
    // nothing on the screen waits for. An event that comes meanwhile ends the wait.
    if (std::exchange(JustMapped_, false) && !Dead_ && Queue_.empty() && X_.Pending(Dpy_) == 0) {
      pollfd fd{ConnectionNumber(Dpy_), POLLIN, 0};
      const int timer = TimeoutToNextTimer();
      poll(&fd, 1, timer < 0 ? kSettleMs : std::min(timer, kSettleMs));
    }
    Probe_.reset();
    // Any picture presented since is no longer ours to read once the caller has the event. A
    // window no request may name again (its connection broke, or another client destroyed it)
    // is never updated again, and the picture it was last given may be gone already.
    for (auto& [id, win] : Windows_)
      if (!Dead_ && !win.Gone) win.Picture.Record();
    while (true) {
      // A dialog destroyed by another program ends every run at once, as a lost display does.
      if (Lost_) return TWaitResult::Quit;
      if (!Queue_.empty()) {
        out = Queue_.front();
        Queue_.pop_front();
        return TWaitResult::Event;
      }
      if (Dead_) return TWaitResult::Quit;
      // XPending flushes our requests and reads what the server has sent.
      if (X_.Pending(Dpy_) > 0) {
        XEvent e;
        X_.NextEvent(Dpy_, &e);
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

  gfx::TScale Scale() const override { return Scale_; }

  // _NET_FRAME_EXTENTS, which a window manager sets on the windows it frames. Before the first map
  // it is there only when asked for, with _NET_REQUEST_FRAME_EXTENTS, from a window manager that
  // offers that; the answer is waited for, since only dialogs placed by their whole size ask, once
  // each.
  TFrameExtents FrameExtents(TWindowId w) override {
    TWindow* win = Usable(w);
    if (!win || win->Attributes.Kind != TWindowKind::Dialog) return {};
    const TFrameAtoms& atoms = FrameAtoms();
    if (const std::optional<TFrameExtents> known = ReadFrameExtents(*win)) return *known;
    if (win->ExtentsAsked || !WindowManagerOffers(atoms.RequestFrameExtents)) return {};
    win->ExtentsAsked = true;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = win->Xid;
    e.xclient.message_type = atoms.RequestFrameExtents;
    e.xclient.format = 32;
    X_.SendEvent(Dpy_, Root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    X_.Flush(Dpy_);
    // Property changes of a window that is not shown yet are ours alone, and the class library
    // needs none of them, so the ones before the answer can be taken off the queue.
    const std::uint64_t deadline = SteadyMs() + kFrameExtentsWaitMs;
    for (std::uint64_t now = SteadyMs(); now < deadline; now = SteadyMs()) {
      if (!WaitFor(win->Xid, PropertyNotify, int(deadline - now), e)) break;
      if (e.xproperty.atom == atoms.FrameExtents) return ReadFrameExtents(*win).value_or(TFrameExtents{});
    }
    return {};
  }

  gfx::TPoint ClientOrigin(TWindowId w) override {
    TWindow* win = Usable(w);
    if (!win) return {};
    int x = 0, y = 0;
    Window child = 0;
    if (!X_.TranslateCoordinates(Dpy_, win->Xid, Root_, 0, 0, &x, &y, &child))
      return {win->Attributes.Bounds.Left, win->Attributes.Bounds.Top};
    return {x, y};
  }

  void SetClipboardText(const std::string& text) override {
    Clipboard_ = text;
    if (Dead_) return;
    X_.SetSelectionOwner(Dpy_, A_.Clipboard, UtilityWindow(), LastTime_);
    X_.Flush(Dpy_);
  }

  std::optional<std::string> ClipboardText() override {
    if (Dead_) return Clipboard_;
    const Window owner = X_.GetSelectionOwner(Dpy_, A_.Clipboard);
    if (owner == None) return std::nullopt;
    if (owner == Utility_) return Clipboard_;
    const Window utility = UtilityWindow();
    // Another client holds it: ask for UTF-8 first, then for the old Latin-1 form.
    for (const Atom target : {A_.Utf8String, Atom(XA_STRING)}) {
      X_.DeleteProperty(Dpy_, utility, A_.Transfer);
      X_.ConvertSelection(Dpy_, A_.Clipboard, target, A_.Transfer, utility, LastTime_);
      XEvent e;
      if (!WaitFor(utility, SelectionNotify, kSelectionWaitMs, e)) return std::nullopt;
      if (e.xselection.property == None) continue;
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      // A date is short: a transfer larger than 1 MB, or one in pieces (INCR), is not taken.
      if (X_.GetWindowProperty(Dpy_, utility, A_.Transfer, 0, 1 << 18, True, AnyPropertyType, &type,
                               &format, &count, &after, &data) != Success)
        return std::nullopt;
      std::string bytes;
      if (data && format == 8) bytes.assign(reinterpret_cast<char*>(data), count);
      if (data) X_.Free(data);
      if (type == A_.Incr || format != 8 || after > 0) return std::nullopt;
      if (type == A_.Utf8String) return win::Utf8ToCp1252(bytes);
      return Latin1ToCp1252(bytes);
    }
    return std::nullopt;
  }

 private:
  // An unmapped window of our own that owns the clipboard and receives its transfers. It is made
  // when the clipboard is first used, not with the connection: most runs never use it, and each
  // window made is an event for the window manager and any compositor to handle.
  Window UtilityWindow() {
    if (!Utility_) {
      XSetWindowAttributes attrs{};
      attrs.event_mask = PropertyChangeMask;
      Utility_ = X_.CreateWindow(Dpy_, Root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                                 CopyFromParent, CWEventMask, &attrs);
    }
    return Utility_;
  }

  struct TWindow {
    TWindowSpec Attributes;
    Window Xid = 0;
    bool Visible = false;         // mapped, as far as we know
    bool Shown = false;           // shown by us and not hidden since
    bool MappedBefore = false;    // a dialog that was mapped at least once
    bool Gone = false;            // destroyed by another client: no request may name it
    bool ExtentsAsked = false;    // _NET_REQUEST_FRAME_EXTENTS was sent for it
    Window Group = 0;             // the host's window group the dialog joined, or 0
    std::vector<Window> Blocked;  // the host's windows that take no input while it is shown
    std::vector<Window> Shields;  // our windows over them meanwhile
    TServerPicture Picture;
  };
  struct TPress {
    TWindowId Window = 0;
    unsigned Button = 0;
    Time When = 0;
    int X = 0, Y = 0;
  };
  struct TAtoms {
    Atom WmProtocols, WmDeleteWindow, WindowType, TypeDialog, TypeTooltip, State, StateModal, Icon, Name,
        Utf8String, Clipboard, Targets, Transfer, Incr, ActiveWindow, MotifHints, StateHidden, StateFullscreen,
        StateMaximizedVert, StateMaximizedHorz, WmPid, ClientList;
  };

  // The atoms of frame extents, interned when first needed: the picker never needs them.
  struct TFrameAtoms {
    Atom Supported, FrameExtents, RequestFrameExtents;
  };

  const TFrameAtoms& FrameAtoms() {
    if (!FrameAtoms_) {
      const char* names[] = {"_NET_SUPPORTED", "_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS"};
      Atom atoms[std::size(names)] = {};
      X_.InternAtoms(Dpy_, const_cast<char**>(names), int(std::size(names)), False, atoms);
      FrameAtoms_ = TFrameAtoms{atoms[0], atoms[1], atoms[2]};
    }
    return *FrameAtoms_;
  }

  // Whether the running window manager lists `feature` in _NET_SUPPORTED.
  bool WindowManagerOffers(Atom feature) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (X_.GetWindowProperty(Dpy_, Root_, FrameAtoms().Supported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                             &after, &data) != Success)
      return false;
    bool offered = false;
    if (data && format == 32) {
      const Atom* atoms = reinterpret_cast<const Atom*>(data);
      offered = std::find(atoms, atoms + count, feature) != atoms + count;
    }
    if (data) X_.Free(data);
    return offered;
  }

  std::optional<TFrameExtents> ReadFrameExtents(TWindow& win) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (X_.GetWindowProperty(Dpy_, win.Xid, FrameAtoms().FrameExtents, 0, 4, False, XA_CARDINAL, &type, &format,
                             &count, &after, &data) != Success)
      return std::nullopt;
    std::optional<TFrameExtents> extents;
    // Left, right, top, bottom; a window manager's odd value is held to what a frame can be.
    if (data && format == 32 && count == 4) {
      const long* v = reinterpret_cast<const long*>(data);
      auto side = [](long x) { return int(std::clamp(x, 0L, 4096L)); };
      extents = TFrameExtents{side(v[0]), side(v[2]), side(v[1]), side(v[3])};
    }
    if (data) X_.Free(data);
    return extents;
  }

  static void OnConnectionLost(Display*, void* self) {
    // Only a flag and a line: nothing may talk to a connection that broke. The line takes the
    // place of the notice Xlib's own handler would have written, so that the user learns why the
    // dialog went away.
    auto* display = static_cast<TX11Display*>(self);
    if (!display->Dead_)
      std::fprintf(stderr, "vespra: the connection to display %s was lost\n", display->Name_.c_str());
    display->Dead_ = true;
  }

  // The atoms the probe interned, or Xlib's when it did not.
  void InternAtoms(const std::vector<std::uint32_t>& probed) {
    Atom atoms[std::size(kAtomNames)] = {};
    if (probed.size() == std::size(kAtomNames))
      std::copy(probed.begin(), probed.end(), atoms);
    else
      X_.InternAtoms(Dpy_, const_cast<char**>(kAtomNames), int(std::size(kAtomNames)), False, atoms);
    Atom* fields[] = {&A_.WmProtocols, &A_.WmDeleteWindow, &A_.WindowType, &A_.TypeDialog, &A_.TypeTooltip,
                      &A_.State,       &A_.StateModal,     &A_.Icon,       &A_.Name,       &A_.Utf8String,
                      &A_.Clipboard,   &A_.Targets,        &A_.Transfer,   &A_.Incr,       &A_.ActiveWindow,
                      &A_.MotifHints,  &A_.StateHidden,    &A_.StateFullscreen, &A_.StateMaximizedVert,
                      &A_.StateMaximizedHorz, &A_.WmPid,   &A_.ClientList};
    static_assert(std::size(fields) == std::size(kAtomNames));
    for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = atoms[i];
  }

  TWindow* Find(TWindowId w) {
    auto it = Windows_.find(w);
    return it == Windows_.end() ? nullptr : &it->second;
  }

  // A window that requests may name: ours, on a working connection, not destroyed by another client.
  TWindow* Usable(TWindowId w) {
    TWindow* win = Find(w);
    return win && !Dead_ && !win->Gone ? win : nullptr;
  }

  TWindowId IdOf(Window xid) const {
    auto it = ById_.find(xid);
    return it == ById_.end() ? 0 : it->second;
  }

  TPictureTarget Target() const { return {&X_, Dpy_, Gc_, &Format_}; }

  void FreeWindow(TWindow& win) {
    LowerShields(win);
    win.Picture.Free(Target());
    if (!win.Gone) X_.DestroyWindow(Dpy_, win.Xid);
    X_.Flush(Dpy_);
  }

  // The start-up benchmark's marker, when asked for: once the first dialog picture is on the
  // server, the server is asked for the same, and then it is said.
  // Whether the server has handled every request sent so far.
  enum class TServerState { HasEverything, MayLag };

  void MarkFirstPicture(TServerState server) {
    if (!BenchMarkPending()) return;
    if (server == TServerState::MayLag) X_.Sync(Dpy_, False);
    GiveBenchMark();
  }

  // What a dialog is transient for: its owner, which is one of ours, and with it the owner's
  // group; a dialog without one stays above the host's window (HostWindow.h).
  THostWindow HostOf(const TWindowSpec& window) {
    if (const TWindow* owner = Find(window.Owner)) return {owner->Xid, owner->Group, {}};
    std::vector<Window> ours;
    if (Utility_) ours.push_back(Utility_);
    for (const auto& [id, win] : Windows_) ours.push_back(win.Xid);
    std::string problem;
    const THostAtoms atoms{A_.ActiveWindow, A_.WmPid, A_.ClientList};
    const THostWindow host = FindHostWindow(X_, Dpy_, Root_, atoms, AttachedWindow(), ours, problem);
    if (!problem.empty())
      std::fprintf(stderr, "vespra: %s; it stands on its own\n", problem.c_str());
    return host;
  }

  // The platform's modal dialogs disabled the rest of their task. The host's windows cannot be
  // disabled from here, so each gets a window of ours over its whole client area, which takes
  // the clicks meant for it; without one, a click on the host waits in its queue and acts as
  // soon as the call returns (a second dialog, from the button that opened the first).
  void RaiseShields(TWindow& win) {
    if (!win.Shields.empty()) return;
    // Larger than any window; the host cuts it to its own size.
    constexpr unsigned kCover = 1u << 15;
    XSetWindowAttributes attrs{};
    attrs.event_mask = ButtonPressMask | ButtonReleaseMask;
    for (const Window host : win.Blocked) {
      const Window shield = X_.CreateWindow(Dpy_, host, 0, 0, kCover, kCover, 0, CopyFromParent,
                                            InputOnly, CopyFromParent, CWEventMask, &attrs);
      X_.MapRaised(Dpy_, shield);
      win.Shields.push_back(shield);
    }
    X_.Flush(Dpy_);
  }

  // A host window destroyed meanwhile took its shield with it; destroying that again is an
  // error that is dropped.
  void LowerShields(TWindow& win) {
    for (const Window shield : win.Shields) X_.DestroyWindow(Dpy_, shield);
    win.Shields.clear();
  }

  void SetAtomProperty(TWindow& win, Atom property, Atom value) {
    X_.ChangeProperty(Dpy_, win.Xid, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&value),
                      1);
  }

  void SetSizeHints(TWindow& win) {
    const gfx::TRect& b = win.Attributes.Bounds;
    XSizeHints* hints = X_.AllocSizeHints();
    if (!hints) return;
    // Position from the program and the user both, so that a window manager leaves the place
    // alone; the north-west gravity makes the position that of the frame's top-left corner, the
    // whole window's, not the client area's; and equal minimum and maximum sizes make the dialog
    // fixed in size.
    hints->flags = USPosition | PPosition | PSize | PMinSize | PMaxSize | PWinGravity;
    hints->x = b.Left;
    hints->y = b.Top;
    hints->width = hints->min_width = hints->max_width = std::max(1, b.Width());
    hints->height = hints->min_height = hints->max_height = std::max(1, b.Height());
    hints->win_gravity = NorthWestGravity;
    X_.SetWMNormalHints(Dpy_, win.Xid, hints);
    X_.Free(hints);
  }

  void SetTitleProperties(TWindow& win, const std::string& title) {
    const std::string utf8 = win::Cp1252ToUtf8(title);
    const std::string latin1 = Cp1252ToLatin1(title);
    X_.ChangeProperty(Dpy_, win.Xid, A_.Name, A_.Utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
    X_.ChangeProperty(Dpy_, win.Xid, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
  }

  // The icon as given and, on a scaled screen, enlarged to the scale (Framebuffer.h), so that a
  // window manager that shows it larger has a sharp one to take.
  void SetIcon(TWindow& win, const gfx::TFramebuffer& icon) {
    if (icon.Width() <= 0 || icon.Height() <= 0) return;
    const std::uint32_t* pixels = icon.Data();
    const std::size_t count = std::size_t(icon.Width()) * icon.Height();
    const bool hasAlpha = std::any_of(pixels, pixels + count, [](std::uint32_t p) { return (p >> 24) != 0; });
    // Format 32 properties travel as longs in Xlib, whatever the size of a long. The property is
    // made in one piece of its final size: grown as it is filled, it would be copied a dozen
    // times, into memory that faults in anew each time.
    const gfx::TSize enlarged = Scale_.Device(gfx::TSize{icon.Width(), icon.Height()});
    std::vector<long> data(2 + count + (Scale_.IsOne() ? 0 : 2 + std::size_t(enlarged.Width) * enlarged.Height));
    std::size_t at = 0;
    // Written by index, a plain loop the compiler widens, rather than appended one by one.
    const std::uint32_t opaque = hasAlpha ? 0 : 0xFF000000u;
    auto add = [&](const gfx::TFramebuffer& image) {
      const std::size_t n = std::size_t(image.Width()) * std::size_t(image.Height());
      data[at++] = image.Width();
      data[at++] = image.Height();
      const std::uint32_t* p = image.Data();
      long* out = data.data() + at;
      for (std::size_t i = 0; i < n; ++i) out[i] = long(opaque | p[i]);
      at += n;
    };
    add(icon);
    if (!Scale_.IsOne()) add(gfx::Enlarged(icon, Scale_));
    X_.ChangeProperty(Dpy_, win.Xid, A_.Icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), int(data.size()));
  }

  void Focus(TWindow& win) {
    X_.SetInputFocus(Dpy_, win.Xid, RevertToParent, CurrentTime);
    X_.Flush(Dpy_);
  }

  // Waits for one event of a type on a window, taking only that event off the queue.
  bool WaitFor(Window xid, int type, int timeoutMs, XEvent& e) {
    const std::uint64_t deadline = SteadyMs() + std::uint64_t(timeoutMs);
    while (!Dead_) {
      if (X_.CheckTypedWindowEvent(Dpy_, xid, type, &e)) return true;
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

  // A modal dialog stays where it is and as large as it is, as the platform's had no minimise or
  // maximise box. The Motif hints say so, but some window managers (openbox) offer minimising and
  // full screen to every dialog anyway; what they did is undone: a minimised dialog is mapped
  // again (asking for the normal state), and the others are asked to be taken back.
  void KeepModalState(TWindow& win) {
    if (win.Attributes.Kind != TWindowKind::Dialog || !win.Attributes.Modal || !win.Shown || win.Gone) return;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (X_.GetWindowProperty(Dpy_, win.Xid, A_.State, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) !=
        Success)
      return;
    std::vector<Atom> states;
    if (data && format == 32) states.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
    if (data) X_.Free(data);
    auto has = [&](Atom a) { return std::find(states.begin(), states.end(), a) != states.end(); };
    if (has(A_.StateHidden)) {
      X_.MapRaised(Dpy_, win.Xid);
      win.Visible = true;
    }
    for (const Atom undone : {A_.StateFullscreen, A_.StateMaximizedVert, A_.StateMaximizedHorz}) {
      if (!has(undone)) continue;
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = win.Xid;
      e.xclient.message_type = A_.State;
      e.xclient.format = 32;
      e.xclient.data.l[0] = 0;  // remove
      e.xclient.data.l[1] = long(undone);
      e.xclient.data.l[3] = 1;  // from an application
      X_.SendEvent(Dpy_, Root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    X_.Flush(Dpy_);
  }

  // Our own windows leave the tables before they are destroyed, so a window destroyed while it
  // is still in them was destroyed by another client (directly, or with a window it was put in).
  // A dialog lost so can never be closed: the runs end as on a lost display, said once.
  void ForgetDestroyed(TWindowId w) {
    TWindow& win = *Find(w);
    win.Gone = true;
    win.Visible = false;
    ById_.erase(win.Xid);
    std::erase_if(Queue_, [w](const TEvent& e) { return e.Window == w; });
    if (win.Attributes.Kind != TWindowKind::Dialog || Lost_) return;
    Lost_ = true;
    std::fprintf(stderr, "vespra: the dialog's window on display %s was destroyed by another program\n",
                 Name_.c_str());
  }

  void Translate(XEvent& e) {
    switch (e.type) {
      case SelectionRequest: return AnswerSelectionRequest(e.xselectionrequest);
      case SelectionClear:
        if (e.xselectionclear.selection == A_.Clipboard) Clipboard_.reset();
        return;
      case MappingNotify:
        if (e.xmapping.request == MappingKeyboard || e.xmapping.request == MappingModifier)
          X_.RefreshKeyboardMapping(&e.xmapping);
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
        if (X_.EventsQueued(Dpy_, QueuedAlready) > 0) {
          X_.PeekEvent(Dpy_, &next);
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
      // An exposure needs nothing of us, and the class library is not told: the server repaints
      // it from the window's background, which holds the last picture. (None is asked for;
      // another client may still send one.)
      case Expose: return;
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
      case MapNotify:
        Find(w)->Visible = true;
        return;
      case DestroyNotify: return ForgetDestroyed(w);
      case PropertyNotify:
        if (e.xproperty.atom == A_.State) KeepModalState(*Find(w));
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
      if (X_.EventsQueued(Dpy_, QueuedAfterReading) > 0) {
        XEvent next;
        X_.PeekEvent(Dpy_, &next);
        if (next.type == KeyPress && next.xkey.keycode == key.keycode && next.xkey.time == key.time &&
            next.xkey.window == key.window)
          return;
      }
    }
    char buffer[16];
    KeySym sym = NoSymbol;
    X_.LookupString(&key, buffer, sizeof buffer, &sym, nullptr);
    std::optional<TKeyName> name;
    if (const char* text = X_.KeysymToString(sym)) name = FindKeyName(text);
    std::optional<TKeyName> base = name;
    if (!base || !base->Key) {
      // A keysym of another layout (Eacute) may still have the key's virtual key in its first level.
      if (const char* text = X_.KeysymToString(X_.LookupKeysym(&key, 0))) base = FindKeyName(text);
    }
    out.Type = e.type == KeyPress ? TEventType::KeyDown : TEventType::KeyUp;
    out.Key = base ? base->Key : 0;
    Push(out);
    if (e.type != KeyPress) return;
    // With Ctrl the key types its control character, as the platform's keyboard gave it (Xlib's
    // own, from the terminals, differ). Otherwise the keysym already has the level that Shift,
    // Caps Lock or AltGr chose; our table knows the control keys and the numeric pad, the keysym
    // itself every other character.
    unsigned char c = 0;
    if (out.Shift & ssCtrl) c = ControlChar(out.Key, out.Shift);
    else c = name && name->Char ? name->Char : CharOfKeysym(sym);
    if (!c) return;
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
        X_.ChangeProperty(Dpy_, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(targets), int(std::size(targets)));
        reply.xselection.property = property;
      } else if (r.target == A_.Utf8String || r.target == XA_STRING) {
        const std::string text = r.target == XA_STRING ? Cp1252ToLatin1(*Clipboard_) : win::Cp1252ToUtf8(*Clipboard_);
        X_.ChangeProperty(Dpy_, r.requestor, property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
        reply.xselection.property = property;
      }
    }
    X_.SendEvent(Dpy_, r.requestor, False, NoEventMask, &reply);
    X_.Flush(Dpy_);
  }

  const TXlib& X_;
  Display* Dpy_;
  std::string Name_;  // as DISPLAY gave it, for messages
  std::uint64_t Start_;
  std::unique_ptr<TServerProbe> Probe_;
  bool Dead_ = false;
  bool Lost_ = false;  // a dialog's window was destroyed by another client
  bool JustMapped_ = false;  // a dialog was mapped since the last event wait
  int Screen_ = 0;
  int ScreenWidth_ = 0, ScreenHeight_ = 0;
  gfx::TScale Scale_;
  std::optional<TFrameAtoms> FrameAtoms_;
  Window Root_ = 0;
  TScreenFormat Format_;
  Window Utility_ = 0;  // made by UtilityWindow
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

std::unique_ptr<IDisplay> OpenX11Display(const std::string& name, std::string& error) {
  // The server answers the probe while Xlib loads.
  auto probe = std::make_unique<TServerProbe>(name, kSetupLimitMs, kAtomNames);
  const TXlib* xlib = LoadXlib(error);
  if (!xlib) return nullptr;
  // DISPLAY may hold anything; messages name it only in part.
  const std::string shown = win::Excerpt(name);
  if (probe->Wait() == TServerAnswer::Silent) {
    error = "the X server of display " + shown + " did not answer within " + std::to_string(kSetupLimitMs / 1000) +
            " seconds";
    return nullptr;
  }
  Display* dpy = xlib->OpenDisplay(name.c_str());
  if (!dpy) {
    error = "cannot open display " + shown;
    return nullptr;
  }
  auto display = std::make_unique<TX11Display>(*xlib, dpy, shown, std::move(probe));
  if (!display->ChooseFormat(error)) return nullptr;
  if (!display->Alive()) {
    error = "the connection to display " + shown + " broke while it was being set up";
    return nullptr;
  }
  error.clear();
  return display;
}

}  // namespace vespra::display
