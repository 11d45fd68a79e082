#pragma once
// Keyboard and mouse messages as the seam's events. Only this backend includes this header.
#include <optional>

#include "platform/display/Display.h"
#include "platform/win/win32/WinApi.h"

namespace vespra::display {

enum class TCapture { Keep, Take, Release };  // what the window does with the mouse capture
enum class TToSystem { No, Yes };             // whether DefWindowProc sees the message too

struct TInputEvent {
  TEvent Event;  // without its window
  TCapture Capture = TCapture::Keep;
  TToSystem ToSystem = TToSystem::No;
};

// The event of a key, character or mouse message; nullopt for other messages and for characters
// the seam does not deliver (those the code page lacks, control characters other than Return,
// BackSpace, Tab and Escape, and what Ctrl types). Modifier keys are read from the thread's key
// state, as the message left it.
std::optional<TInputEvent> TranslateInput(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vespra::display
