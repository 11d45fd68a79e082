// The Win32 backend's handling of the thread's windows and messages, in the test's own thread:
// messages posted as Windows would send them, and what the seam makes of them; modal dialogs
// against the thread's other windows; quit messages; timers; the clipboard; the window class.
// Windows need a display driver, which Wine has only with an X server: without DISPLAY the
// cases are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EventText.h"
#include "platform/display/win32/Win32Display.h"
#include "platform/win/win32/Module.h"
#include "platform/win/win32/WinApi.h"

namespace vespra::test {
namespace {

using namespace display;

// A top-level window of the "host", outside the backend.
class THostWindow {
 public:
  explicit THostWindow(const wchar_t* title) {
    static const ATOM cls = [] {
      WNDCLASSEXW c{};
      c.cbSize = sizeof c;
      c.lpfnWndProc = DefWindowProcW;
      c.hInstance = GetModuleHandleW(nullptr);
      c.lpszClassName = L"VespraTestHost";
      return RegisterClassExW(&c);
    }();
    (void)cls;
    Hwnd_ = CreateWindowExW(0, L"VespraTestHost", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 100,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~THostWindow() { DestroyWindow(Hwnd_); }
  HWND Get() const { return Hwnd_; }

 private:
  HWND Hwnd_;
};

class Win32DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server for Wine's windows (DISPLAY is not set)";
    std::string error;
    Display_ = OpenWin32Display(error);
    ASSERT_TRUE(Display_) << error;
  }

  TWindowId Open(const std::string& title, bool modal = false, TWindowId owner = 0) {
    TWindowSpec window;
    window.Bounds = gfx::TRect::Sized(200, 99, 191, 160);
    window.Title = title;
    window.Modal = modal;
    window.Owner = owner;
    return Display_->OpenWindow(window);
  }

  static HWND Hwnd(const std::string& title) { return FindWindowA(nullptr, title.c_str()); }

  // Posts the messages to the window, then an End key, and returns the events before it.
  std::vector<std::string> Deliver(HWND hwnd, const std::vector<MSG>& messages) {
    for (const MSG& m : messages) PostMessageW(hwnd, m.message, m.wParam, m.lParam);
    PostMessageW(hwnd, WM_KEYDOWN, VK_END, 0);
    std::vector<std::string> seen;
    TEvent e;
    while (Display_->WaitEvent(e) == TWaitResult::Event) {
      if (e.Type == TEventType::KeyDown && e.Key == VK_END) return seen;
      if (e.Type != TEventType::Expose && e.Type != TEventType::FocusIn && e.Type != TEventType::FocusOut)
        seen.push_back(EventText(e));
    }
    ADD_FAILURE() << "the run ended before the marker";
    return seen;
  }

  static MSG Message(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    MSG m{};
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return m;
  }

  std::unique_ptr<IDisplay> Display_;
};

TEST_F(Win32DisplayTest, CharactersArriveInCodePage1252WhateverTheirUnicode) {
  const TWindowId w = Open("chars");
  Display_->Show(w);
  EXPECT_EQ(Deliver(Hwnd("chars"), {Message(WM_CHAR, 0x20AC), Message(WM_CHAR, 0xE9), Message(WM_CHAR, 0x0416),
                                    Message(WM_CHAR, 'A'), Message(WM_SYSCHAR, 'c'), Message(WM_CHAR, 1),
                                    Message(WM_CHAR, 8), Message(WM_CHAR, 0x7F)}),
            (std::vector<std::string>{"Char w1 char=128", "Char w1 char=233", "Char w1 char=65",
                                      "Char w1 char=99 +alt", "Char w1 char=1", "Char w1 char=8",
                                      "Char w1 char=127"}));
}

TEST_F(Win32DisplayTest, KeysAndMouseButtonsArriveWithTheirPlaces) {
  const TWindowId w = Open("input");
  Display_->Show(w);
  constexpr LPARAM kAltHeld = LPARAM(1) << 29;
  EXPECT_EQ(Deliver(Hwnd("input"), {Message(WM_KEYDOWN, 'A'), Message(WM_KEYUP, 'A'),
                                    Message(WM_SYSKEYDOWN, VK_F4, kAltHeld),
                                    Message(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6)),
                                    Message(WM_LBUTTONUP, 0, MAKELPARAM(5, 6)),
                                    Message(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 6)),
                                    Message(WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(-3, 4))}),
            // Alt+F4 is only the key: the class library closes the form, and the system does not
            // close it a second time.
            (std::vector<std::string>{"KeyDown w1 key=65", "KeyUp w1 key=65", "KeyDown w1 key=115",
                                      "MouseDown w1 5,6", "MouseUp w1 5,6", "MouseDown w1 5,6 double",
                                      "MouseUp w1 right -3,4 +shift"}));
}

TEST_F(Win32DisplayTest, TheSystemMenusCloseIsACloseThatLeavesTheWindowStanding) {
  const TWindowId w = Open("close");
  Display_->Show(w);
  EXPECT_EQ(Deliver(Hwnd("close"), {Message(WM_SYSCOMMAND, SC_CLOSE)}), (std::vector<std::string>{"Close w1"}));
  EXPECT_TRUE(IsWindow(Hwnd("close")));
}

TEST_F(Win32DisplayTest, ADialogIsOwnedByTheHostsActiveWindowAndHasAFixedFrame) {
  THostWindow host(L"host");
  SetActiveWindow(host.Get());
  const TWindowId w = Open("owned");
  HWND dialog = Hwnd("owned");
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), host.Get());
  const LONG style = GetWindowLongW(dialog, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  RECT client{}, frame{};
  GetClientRect(dialog, &client);
  GetWindowRect(dialog, &frame);
  EXPECT_EQ(client.right, 191);
  EXPECT_EQ(client.bottom, 160);
  EXPECT_EQ(frame.left, 200);
  EXPECT_EQ(frame.top, 99);
  // A dialog owned in the seam is owned by that dialog.
  Open("second", false, w);
  EXPECT_EQ(GetWindow(Hwnd("second"), GW_OWNER), dialog);
}

TEST_F(Win32DisplayTest, APopupIsTopmostAndNeverTakesTheActivation) {
  const TWindowId dialog = Open("dialog");
  Display_->Show(dialog);
  TWindowSpec popup;
  popup.Kind = TWindowKind::Popup;
  popup.Bounds = gfx::TRect::Sized(210, 299, 60, 16);
  popup.Title = "hint";
  popup.Owner = dialog;
  Display_->Show(Display_->OpenWindow(popup));
  HWND hint = Hwnd("hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(IsWindowVisible(hint));
  const LONG exStyle = GetWindowLongW(hint, GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(exStyle & WS_EX_NOACTIVATE);
  EXPECT_FALSE(GetWindowLongW(hint, GWL_STYLE) & WS_CAPTION);
  EXPECT_EQ(GetActiveWindow(), Hwnd("dialog"));
  // A click on it leaves the dialog active.
  EXPECT_EQ(SendMessageW(hint, WM_MOUSEACTIVATE, WPARAM(Hwnd("dialog")), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
  RECT r{};
  GetWindowRect(hint, &r);
  EXPECT_EQ(r.left, 210);
  EXPECT_EQ(r.right - r.left, 60);
}

TEST_F(Win32DisplayTest, AModalRunDisablesTheThreadsOtherWindowsAndGivesThemBack) {
  THostWindow host(L"host"), disabled(L"disabled before");
  EnableWindow(disabled.Get(), FALSE);
  SetActiveWindow(host.Get());
  const TWindowId picker = Open("picker", true);
  Display_->Show(picker);
  EXPECT_FALSE(IsWindowEnabled(host.Get()));
  EXPECT_EQ(GetActiveWindow(), Hwnd("picker"));

  // A nested modal run disables the first one, and hands the activation back to it.
  const TWindowId about = Open("about", true, picker);
  Display_->Show(about);
  EXPECT_FALSE(IsWindowEnabled(Hwnd("picker")));
  EXPECT_EQ(GetActiveWindow(), Hwnd("about"));
  Display_->Hide(about);
  EXPECT_TRUE(IsWindowEnabled(Hwnd("picker")));
  EXPECT_EQ(GetActiveWindow(), Hwnd("picker"));
  EXPECT_FALSE(IsWindowEnabled(host.Get()));

  Display_->Hide(picker);
  EXPECT_TRUE(IsWindowEnabled(host.Get()));
  EXPECT_EQ(GetActiveWindow(), host.Get());
  // A window that was disabled before the run is none of the run's business.
  EXPECT_FALSE(IsWindowEnabled(disabled.Get()));
}

TEST_F(Win32DisplayTest, DestroyingAShownModalDialogEnablesTheOtherWindows) {
  THostWindow host(L"host");
  const TWindowId picker = Open("picker", true);
  Display_->Show(picker);
  EXPECT_FALSE(IsWindowEnabled(host.Get()));
  Display_->DestroyWindow(picker);
  EXPECT_TRUE(IsWindowEnabled(host.Get()));
  EXPECT_EQ(Hwnd("picker"), nullptr);
}

TEST_F(Win32DisplayTest, AQuitEndsTheRunAndIsPostedAgainForTheHost) {
  Display_->Show(Open("quit"));
  PostQuitMessage(3);
  // What was already there (the showing's Expose and FocusIn) comes first, as on Windows.
  TEvent e;
  int events = 0;
  while (Display_->WaitEvent(e) == TWaitResult::Event) ASSERT_LT(++events, 10);
  // From then on every wait ends at once.
  EXPECT_EQ(Display_->WaitEvent(e), TWaitResult::Quit);
  Display_.reset();
  MSG m{};
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Win32DisplayTest, TimersFireForTheirWindowUntilKilled) {
  const TWindowId w = Open("timer");
  Display_->SetTimer(w, 7, 10);
  TEvent e;
  do {
    ASSERT_EQ(Display_->WaitEvent(e), TWaitResult::Event);
  } while (e.Type != TEventType::Timer);
  EXPECT_EQ(EventText(e), "Timer w1 id=7");
  Display_->KillTimer(w, 7);
  // After the kill nothing but the marker comes.
  Sleep(50);
  EXPECT_EQ(Deliver(Hwnd("timer"), {}), std::vector<std::string>{});
}

TEST_F(Win32DisplayTest, TheClipboardHoldsCodePage1252TextAsCfText) {
  Display_->SetClipboardText("caf\xE9 \x80");
  ASSERT_TRUE(OpenClipboard(nullptr));
  const auto* ansi = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
  ASSERT_NE(ansi, nullptr);
  EXPECT_EQ(std::string(ansi), "caf\xE9 \x80");  // Wine's ANSI code page here is 1252
  const auto* wide = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::wstring(wide), L"caf\u00e9 \u20ac");
  CloseClipboard();
  EXPECT_EQ(Display_->ClipboardText(), "caf\xE9 \x80");

  // Text another program puts there as Unicode comes back in the code page, "?" where it has none.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const wchar_t text[] = L"\u20ac \u0416";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::copy_n(text, std::size(text), static_cast<wchar_t*>(GlobalLock(block)));
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  EXPECT_EQ(Display_->ClipboardText(), "\x80 ?");
}

TEST_F(Win32DisplayTest, TheWindowClassLastsAsLongAsSomeDisplayIsOpen) {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  const auto module = static_cast<HINSTANCE>(win::ThisModule());
  std::string error;
  auto second = OpenWin32Display(error);
  ASSERT_TRUE(second);
  Display_.reset();
  EXPECT_TRUE(GetClassInfoExW(module, L"VespraWindow", &info));
  second.reset();
  // A DLL unloaded now leaves no class behind that points into it.
  EXPECT_FALSE(GetClassInfoExW(module, L"VespraWindow", &info));
}

}  // namespace
}  // namespace vespra::test
