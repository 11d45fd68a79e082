#pragma once
// The dots per inch a call's dialogs are drawn for on Windows. The system stretches the windows
// of a thread that is not DPI-aware by itself, so such a host gets 96 (a scale of 1); a host
// whose thread is aware gets the DPI of its window's monitor and draws at that scale. The calls
// that tell are loaded by name, since older systems lack them: GetThreadDpiAwarenessContext and
// GetAwarenessFromDpiAwarenessContext (Windows 10), else IsProcessDPIAware (Vista); the DPI from
// GetDpiForWindow (Windows 10), else GetDpiForMonitor (shcore.dll, Windows 8.1), else the
// system's own (GetDeviceCaps LOGPIXELSX).
#include "platform/win/win32/WinApi.h"

namespace vespra::display {

enum class TDpiAwareness { Unaware, System, PerMonitor };

// How the calling thread sees DPI.
TDpiAwareness ThreadDpiAwareness();

// The DPI for dialogs that `host` owns (the host's window, or null for none: then the primary
// monitor's); 96 when the calling thread is not DPI-aware, never below 96.
unsigned HostDpi(HWND host);

}  // namespace vespra::display
