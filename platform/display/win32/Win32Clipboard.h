#pragma once
// The Windows clipboard as code page 1252 text. Only this backend includes this header.
#include <optional>
#include <string>

#include "platform/win/win32/WinApi.h"

namespace vespra::display {

// Puts the text on the clipboard, owned by `owner`: as CF_TEXT in the system's ANSI code page and
// as CF_UNICODETEXT. False when the clipboard could not be opened or filled.
bool PutClipboardText(HWND owner, const std::string& text);
// The clipboard's text, read as Unicode (Windows converts CF_TEXT that others put there), in code
// page 1252; nullopt when it holds no text or cannot be opened.
std::optional<std::string> ClipboardTextOf(HWND owner);

}  // namespace vespra::display
