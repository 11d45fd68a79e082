#include "platform/display/win32/Win32Display.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/display/ScaleSetting.h"
#include "platform/display/win32/ModalHold.h"
#include "platform/display/win32/Win32Clipboard.h"
#include "platform/display/win32/Win32Dpi.h"
#include "platform/display/win32/Win32Icon.h"
#include "platform/display/win32/Win32Input.h"
#include "platform/display/win32/Win32Text.h"
#include "platform/win/win32/Module.h"
#include "platform/win/win32/WinApi.h"

namespace vespra::display {
namespace {

constexpr wchar_t kWindowClass[] = L"VespraWindow";
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
constexpr DWORD kPopupStyle = WS_POPUP;
constexpr DWORD kPopupExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
constexpr COLORREF kBackground = RGB(192, 192, 192);

// The window class lives as long as some display of this module is open: a DLL that is unloaded
// must not leave a class behind whose window procedure points into it.
int gClassUsers = 0;

// The outer rectangle of a window whose corner is at the bounds' corner and whose client area
// has their size.
RECT OuterRect(const TWindowSpec& window) {
  const gfx::TRect& b = window.Bounds;
  RECT r{0, 0, std::max(1, b.Width()), std::max(1, b.Height())};
  if (window.Kind == TWindowKind::Dialog) AdjustWindowRectEx(&r, kDialogStyle, FALSE, kDialogExStyle);
  return {b.Left, b.Top, b.Left + (r.right - r.left), b.Top + (r.bottom - r.top)};
}

// The scale of the host's dialogs: its active window's DPI when the thread is DPI-aware
// (Win32Dpi.h), the window the picker will be owned by; an unaware thread's windows the system
// stretches itself, so it draws at 1.
gfx::TScale ThreadScale() { return gfx::TScale::Nearest(HostDpi(GetActiveWindow()) / 96.0); }

class TWin32Display final : public IDisplay {
 public:
  explicit TWin32Display(HINSTANCE module)
      : Module_(module), Start_(GetTickCount64()), Scale_(RequestedScale().value_or(ThreadScale())) {
    if (gClassUsers++ == 0) {
      WNDCLASSEXW cls{};
      cls.cbSize = sizeof cls;
      cls.style = CS_DBLCLKS;
      cls.lpfnWndProc = &TWin32Display::WindowProc;
      cls.hInstance = Module_;
      cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
      cls.lpszClassName = kWindowClass;
      RegisterClassExW(&cls);
    }
    // A message-only window owns the clipboard.
    Utility_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Module_, this);
  }

  ~TWin32Display() override {
    while (!Windows_.empty()) DestroyWindow(Windows_.begin()->first);
    if (Utility_) ::DestroyWindow(Utility_);
    if (--gClassUsers == 0) UnregisterClassW(kWindowClass, Module_);
    // The quit that ended a run belongs to the host's loop as well.
    if (QuitCode_) PostQuitMessage(int(*QuitCode_));
  }

  bool Ready() const { return Utility_ != nullptr; }

  TWindowId OpenWindow(const TWindowSpec& window) override {
    const TWindowId id = NextId_++;
    TWindow& win = Windows_[id];
    win.Attributes = window;
    win.Attributes.Icon = nullptr;
    const bool dialog = window.Kind == TWindowKind::Dialog;
    HWND owner = nullptr;
    if (const TWindow* o = Find(window.Owner)) owner = o->Hwnd;
    else if (dialog) owner = GetActiveWindow();  // the host's window, when it has one
    DWORD exStyle = dialog ? kDialogExStyle : kPopupExStyle;
    // A dialog that nothing owns needs a taskbar button to be found again.
    if (dialog && !owner) exStyle |= WS_EX_APPWINDOW;
    const RECT r = OuterRect(window);
    Creating_ = id;
    win.Hwnd = CreateWindowExW(exStyle, kWindowClass, WideFromCp1252(window.Title).c_str(),
                               dialog ? kDialogStyle : kPopupStyle, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, owner, nullptr, Module_, this);
    Creating_ = 0;
    if (!win.Hwnd) {
      Windows_.erase(id);
      return 0;
    }
    ById_[win.Hwnd] = id;
    if (dialog && window.Icon) {
      win.Icon = IconFromPicture(*window.Icon);
      if (win.Icon) {
        SendMessageW(win.Hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(win.Icon));
        SendMessageW(win.Hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(win.Icon));
      }
    }
    return id;
  }

  void DestroyWindow(TWindowId w) override {
    auto it = Windows_.find(w);
    if (it == Windows_.end()) return;
    TWindow& win = it->second;
    if (win.Hold.Held()) win.Hold.ReleaseAndHide(win.Hwnd);
    ById_.erase(win.Hwnd);
    ::DestroyWindow(win.Hwnd);  // its timers go with it
    if (win.Icon) DestroyIcon(win.Icon);
    Windows_.erase(it);
    // Nothing may arrive for a window that is gone.
    std::erase_if(Queue_, [w](const TEvent& e) { return e.Window == w; });
  }

  void SetBounds(TWindowId w, const gfx::TRect& clientBounds) override {
    TWindow* win = Find(w);
    if (!win) return;
    win->Attributes.Bounds = clientBounds;
    const RECT r = OuterRect(win->Attributes);
    SetWindowPos(win->Hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void SetTitle(TWindowId w, const std::string& title) override {
    TWindow* win = Find(w);
    if (!win) return;
    win->Attributes.Title = title;
    SetWindowTextW(win->Hwnd, WideFromCp1252(title).c_str());
  }

  void Show(TWindowId w) override {
    TWindow* win = Find(w);
    if (!win) return;
    if (win->Attributes.Kind == TWindowKind::Popup) {
      SetWindowPos(win->Hwnd, HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      return;
    }
    if (win->Attributes.Modal) win->Hold.Take(win->Hwnd);
    ShowWindow(win->Hwnd, SW_SHOW);
    Activate(w);
  }

  void Hide(TWindowId w) override {
    TWindow* win = Find(w);
    if (!win || !IsWindowVisible(win->Hwnd)) return;
    win->Hold.ReleaseAndHide(win->Hwnd);
  }

  void Activate(TWindowId w) override {
    TWindow* win = Find(w);
    if (!win || win->Attributes.Kind != TWindowKind::Dialog || !IsWindowVisible(win->Hwnd)) return;
    SetForegroundWindow(win->Hwnd);
    SetActiveWindow(win->Hwnd);
    SetFocus(win->Hwnd);
  }

  void Present(TWindowId w, const gfx::TFramebuffer& picture) override {
    TWindow* win = Find(w);
    if (!win || picture.Width() <= 0 || picture.Height() <= 0) return;
    win->Picture = picture;
    if (!IsWindowVisible(win->Hwnd)) return;  // WM_PAINT puts it up once the window shows
    HDC dc = GetDC(win->Hwnd);
    PutPicture(*win, dc);
    ReleaseDC(win->Hwnd, dc);
  }

  void Sync() override { GdiFlush(); }

  TWaitResult WaitEvent(TEvent& out) override {
    while (true) {
      if (!Queue_.empty()) {
        out = Queue_.front();
        Queue_.pop_front();
        return TWaitResult::Event;
      }
      if (QuitCode_ || Broken_) return TWaitResult::Quit;
      MSG msg;
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0) QuitCode_ = msg.wParam;
      if (got == -1) Broken_ = true;
      if (got == 0 || got == -1) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  bool Alive() const override { return true; }

  void SetTimer(TWindowId w, std::uint32_t id, std::uint32_t ms) override {
    if (const TWindow* win = Find(w)) ::SetTimer(win->Hwnd, id, std::max<std::uint32_t>(ms, USER_TIMER_MINIMUM), nullptr);
  }

  void KillTimer(TWindowId w, std::uint32_t id) override {
    if (const TWindow* win = Find(w)) ::KillTimer(win->Hwnd, id);
  }

  std::uint64_t NowMs() const override { return GetTickCount64() - Start_; }

  gfx::TSize ScreenSize() const override { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

  gfx::TScale Scale() const override { return Scale_; }

  // The frame the system draws round a dialog of this style.
  TFrameExtents FrameExtents(TWindowId w) override {
    const TWindow* win = Find(w);
    if (!win || win->Attributes.Kind != TWindowKind::Dialog) return {};
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, kDialogStyle, FALSE, kDialogExStyle);
    return {int(-r.left), int(-r.top), int(r.right), int(r.bottom)};
  }

  gfx::TPoint ClientOrigin(TWindowId w) override {
    const TWindow* win = Find(w);
    POINT p{0, 0};
    if (!win || !ClientToScreen(win->Hwnd, &p)) return {};
    return {int(p.x), int(p.y)};
  }

  void SetClipboardText(const std::string& text) override { PutClipboardText(Utility_, text); }

  std::optional<std::string> ClipboardText() override { return ClipboardTextOf(Utility_); }

 private:
  struct TWindow {
    HWND Hwnd = nullptr;
    TWindowSpec Attributes;
    gfx::TFramebuffer Picture;
    HICON Icon = nullptr;
    TModalHold Hold;
    bool TracksLeave = false;
  };

  TWindow* Find(TWindowId w) {
    auto it = Windows_.find(w);
    return it == Windows_.end() ? nullptr : &it->second;
  }

  TWindowId IdOf(HWND hwnd) const {
    auto it = ById_.find(hwnd);
    return it == ById_.end() ? Creating_ : it->second;
  }

  static void PutPicture(const TWindow& win, HDC dc) {
    const gfx::TFramebuffer& p = win.Picture;
    if (p.Width() <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = p.Width();
    info.bmiHeader.biHeight = -p.Height();  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;  // 0x00RRGGBB words are a 32-bit DIB's pixels as they stand
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, DWORD(p.Width()), DWORD(p.Height()), 0, 0, 0, UINT(p.Height()), p.Data(), &info,
                      DIB_RGB_COLORS);
  }

  void Push(const TEvent& e) { Queue_.push_back(e); }

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TWin32Display*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
      if (std::optional<LRESULT> handled = self->Handle(hwnd, message, wParam, lParam)) return *handled;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  // The seam's part of a message; nullopt leaves the message to the system.
  std::optional<LRESULT> Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const TWindowId id = IdOf(hwnd);
    TWindow* win = Find(id);
    if (!win) return std::nullopt;
    TEvent e;
    e.Window = id;
    switch (message) {
      case WM_CLOSE:
        e.Type = TEventType::Close;
        Push(e);
        return 0;  // the class library decides; the system would destroy the window
      case WM_ACTIVATE:
        e.Type = LOWORD(wParam) == WA_INACTIVE ? TEventType::FocusOut : TEventType::FocusIn;
        Push(e);
        return std::nullopt;  // the system gives the activated window the keyboard focus
      case WM_MOUSEACTIVATE:
        if (win->Attributes.Kind == TWindowKind::Popup) return MA_NOACTIVATE;
        return std::nullopt;
      case WM_ERASEBKGND: {
        // The picture covers the client area; only a window without one yet is filled.
        if (win->Picture.Width() > 0) return 1;
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH brush = CreateSolidBrush(kBackground);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        DeleteObject(brush);
        return 1;
      }
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PutPicture(*win, dc);
        EndPaint(hwnd, &ps);
        // One waiting Expose a window is enough: it paints the whole picture.
        const bool queued = std::any_of(Queue_.begin(), Queue_.end(), [id](const TEvent& q) {
          return q.Type == TEventType::Expose && q.Window == id;
        });
        if (!queued) {
          e.Type = TEventType::Expose;
          Push(e);
        }
        return 0;
      }
      case WM_TIMER:
        e.Type = TEventType::Timer;
        e.TimerId = std::uint32_t(wParam);
        Push(e);
        return 0;
      case WM_MOUSEMOVE:
        if (!win->TracksLeave) {
          TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
          win->TracksLeave = TrackMouseEvent(&track) != 0;
        }
        break;
      case WM_MOUSELEAVE:
        win->TracksLeave = false;
        e.Type = TEventType::MouseLeave;
        Push(e);
        return 0;
      default: break;
    }
    if (std::optional<TInputEvent> input = TranslateInput(message, wParam, lParam)) {
      input->Event.Window = id;
      Push(input->Event);
      if (input->Capture == TCapture::Take) SetCapture(hwnd);
      if (input->Capture == TCapture::Release && GetCapture() == hwnd) ReleaseCapture();
      if (input->ToSystem == TToSystem::No) return 0;
    }
    return std::nullopt;
  }

  HINSTANCE Module_;
  std::uint64_t Start_;
  gfx::TScale Scale_;
  HWND Utility_ = nullptr;
  std::map<TWindowId, TWindow> Windows_;
  std::map<HWND, TWindowId> ById_;
  TWindowId NextId_ = 1;
  TWindowId Creating_ = 0;  // the window whose CreateWindowEx is under way
  std::deque<TEvent> Queue_;
  std::optional<WPARAM> QuitCode_;  // the WM_QUIT that ended the run
  bool Broken_ = false;             // the message queue failed
};

}  // namespace

std::unique_ptr<IDisplay> OpenWin32Display(std::string& error) {
  auto display = std::make_unique<TWin32Display>(static_cast<HINSTANCE>(win::ThisModule()));
  if (!display->Ready()) {
    error = "cannot create windows (Win32 error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  error.clear();
  return display;
}

}  // namespace vespra::display
