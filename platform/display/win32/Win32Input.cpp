#include "platform/display/win32/Win32Input.h"

#include "platform/display/win32/Win32Text.h"

namespace vespra::display {
namespace {

bool Down(int key) { return GetKeyState(key) < 0; }

unsigned KeyShift() {
  return (Down(VK_SHIFT) ? ssShift : 0u) | (Down(VK_CONTROL) ? ssCtrl : 0u) | (Down(VK_MENU) ? ssAlt : 0u);
}

unsigned MouseShift(WPARAM keys) {
  return ((keys & MK_SHIFT) ? ssShift : 0u) | ((keys & MK_CONTROL) ? ssCtrl : 0u) | (Down(VK_MENU) ? ssAlt : 0u);
}

// Client coordinates are signed 16-bit halves: a captured mouse left of the window is negative.
int LowSigned(LPARAM l) { return static_cast<short>(LOWORD(l)); }
int HighSigned(LPARAM l) { return static_cast<short>(HIWORD(l)); }

struct TMouseMessage {
  UINT Message;
  TEventType Type;
  TMouseButton Button;
  bool DoubleClick;
};

constexpr TMouseMessage kMouseMessages[] = {
    {WM_LBUTTONDOWN, TEventType::MouseDown, TMouseButton::Left, false},
    {WM_LBUTTONDBLCLK, TEventType::MouseDown, TMouseButton::Left, true},
    {WM_LBUTTONUP, TEventType::MouseUp, TMouseButton::Left, false},
    {WM_RBUTTONDOWN, TEventType::MouseDown, TMouseButton::Right, false},
    {WM_RBUTTONDBLCLK, TEventType::MouseDown, TMouseButton::Right, true},
    {WM_RBUTTONUP, TEventType::MouseUp, TMouseButton::Right, false},
    {WM_MBUTTONDOWN, TEventType::MouseDown, TMouseButton::Middle, false},
    {WM_MBUTTONDBLCLK, TEventType::MouseDown, TMouseButton::Middle, true},
    {WM_MBUTTONUP, TEventType::MouseUp, TMouseButton::Middle, false},
    {WM_MOUSEMOVE, TEventType::MouseMove, TMouseButton::Left, false},
};

std::optional<TInputEvent> Key(TEventType type, WPARAM wParam, TToSystem toSystem) {
  TInputEvent in;
  in.Event.Type = type;
  in.Event.Key = static_cast<std::uint16_t>(wParam);
  in.Event.Shift = KeyShift();
  in.ToSystem = toSystem;
  return in;
}

std::optional<TInputEvent> Char(WPARAM wParam, bool system) {
  const std::optional<unsigned char> c = Cp1252OfUnit(static_cast<wchar_t>(wParam));
  if (!c || *c == 0) return std::nullopt;
  const unsigned shift = KeyShift();
  // Ctrl alone types the control characters of its keys (Ctrl+M is 13), which pass as the system
  // gives them; Ctrl with Alt is AltGr, which types characters of its own.
  const bool control = (shift & ssCtrl) && !(shift & ssAlt);
  TInputEvent in;
  in.Event.Type = TEventType::Char;
  in.Event.Char = *c;
  // A character typed with Alt alone is an accelerator press; with AltGr it is only typed.
  in.Event.Shift = (shift & ssShift) | (control ? ssCtrl : 0u) | (system ? ssAlt : 0u);
  // Alt+Space opens the system menu.
  in.ToSystem = system && *c == ' ' ? TToSystem::Yes : TToSystem::No;
  return in;
}

}  // namespace

std::optional<TInputEvent> TranslateInput(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN: return Key(TEventType::KeyDown, wParam, TToSystem::No);
    case WM_KEYUP: return Key(TEventType::KeyUp, wParam, TToSystem::No);
    // The system keeps its keys (F10, Alt alone, Alt+Space), but Alt+F4 is the form's to answer:
    // a close from the system as well would close it twice.
    case WM_SYSKEYDOWN: return Key(TEventType::KeyDown, wParam, wParam == VK_F4 ? TToSystem::No : TToSystem::Yes);
    case WM_SYSKEYUP: return Key(TEventType::KeyUp, wParam, TToSystem::Yes);
    case WM_CHAR: return Char(wParam, false);
    case WM_SYSCHAR: return Char(wParam, true);
    default: break;
  }
  for (const TMouseMessage& m : kMouseMessages) {
    if (m.Message != message) continue;
    TInputEvent in;
    in.Event.Type = m.Type;
    in.Event.Button = m.Button;
    in.Event.DoubleClick = m.DoubleClick;
    in.Event.X = LowSigned(lParam);
    in.Event.Y = HighSigned(lParam);
    in.Event.Shift = MouseShift(wParam);
    if (m.Type == TEventType::MouseDown) in.Capture = TCapture::Take;
    if (m.Type == TEventType::MouseUp && !(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
      in.Capture = TCapture::Release;
    return in;
  }
  return std::nullopt;
}

}  // namespace vespra::display
