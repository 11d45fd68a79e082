#include "platform/display/win32/Win32Dpi.h"

#include <algorithm>

namespace vespra::display {
namespace {

constexpr unsigned kUnawareDpi = 96;

// The DPI_AWARENESS values of GetAwarenessFromDpiAwarenessContext.
constexpr int kAwarenessUnaware = 0, kAwarenessSystem = 1;
// MDT_EFFECTIVE_DPI of GetDpiForMonitor: the DPI that programs are meant to scale to.
constexpr int kEffectiveDpi = 0;

struct TDpiCalls {
  using TGetThreadContext = void*(WINAPI*)();
  using TGetAwareness = int(WINAPI*)(void*);
  using TIsProcessAware = BOOL(WINAPI*)();
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  TGetThreadContext GetThreadDpiAwarenessContext = nullptr;
  TGetAwareness GetAwarenessFromDpiAwarenessContext = nullptr;
  TIsProcessAware IsProcessDPIAware = nullptr;
  TGetDpiForWindow GetDpiForWindow = nullptr;
  TGetDpiForMonitor GetDpiForMonitor = nullptr;
};

template <typename F>
void Bind(F& function, HMODULE module, const char* name) {
  if (module) function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Looked up once. user32 is in every process that has windows; shcore is loaded for good when
// the system has it (it is a system DLL that stays with the process anyway once used).
const TDpiCalls& Calls() {
  static const TDpiCalls calls = [] {
    TDpiCalls c;
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    Bind(c.GetThreadDpiAwarenessContext, user32, "GetThreadDpiAwarenessContext");
    Bind(c.GetAwarenessFromDpiAwarenessContext, user32, "GetAwarenessFromDpiAwarenessContext");
    Bind(c.IsProcessDPIAware, user32, "IsProcessDPIAware");
    Bind(c.GetDpiForWindow, user32, "GetDpiForWindow");
    Bind(c.GetDpiForMonitor, LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32),
         "GetDpiForMonitor");
    return c;
  }();
  return calls;
}

unsigned SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? unsigned(dpi) : kUnawareDpi;
}

}  // namespace

TDpiAwareness ThreadDpiAwareness() {
  const TDpiCalls& c = Calls();
  if (c.GetThreadDpiAwarenessContext && c.GetAwarenessFromDpiAwarenessContext) {
    switch (c.GetAwarenessFromDpiAwarenessContext(c.GetThreadDpiAwarenessContext())) {
      case kAwarenessUnaware: return TDpiAwareness::Unaware;
      case kAwarenessSystem: return TDpiAwareness::System;
      default: return TDpiAwareness::PerMonitor;
    }
  }
  // Before Windows 10 awareness was the process's; telling system from per-monitor awareness
  // makes no difference there, since both then get the DPI of the host's monitor below.
  return c.IsProcessDPIAware && c.IsProcessDPIAware() ? TDpiAwareness::System : TDpiAwareness::Unaware;
}

unsigned HostDpi(HWND host) {
  const TDpiAwareness awareness = ThreadDpiAwareness();
  if (awareness == TDpiAwareness::Unaware) return kUnawareDpi;
  const TDpiCalls& c = Calls();
  unsigned dpi = 0;
  // For a system-aware thread this is the system's DPI, for a per-monitor aware one that of the
  // window's monitor.
  if (host && c.GetDpiForWindow) dpi = c.GetDpiForWindow(host);
  if (!dpi && awareness == TDpiAwareness::PerMonitor && c.GetDpiForMonitor) {
    const HMONITOR monitor = host ? MonitorFromWindow(host, MONITOR_DEFAULTTONEAREST)
                                  : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    UINT x = 0, y = 0;
    if (SUCCEEDED(c.GetDpiForMonitor(monitor, kEffectiveDpi, &x, &y))) dpi = x;
  }
  if (!dpi) dpi = SystemDpi();
  return std::max(dpi, kUnawareDpi);
}

}  // namespace vespra::display
