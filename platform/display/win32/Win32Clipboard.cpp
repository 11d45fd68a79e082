#include "platform/display/win32/Win32Clipboard.h"

#include <cstring>

#include "platform/display/win32/Win32Text.h"

namespace vespra::display {
namespace {

// Another program may hold the clipboard for a moment; a few tries wait for it.
bool OpenWithRetries(HWND owner) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(10);
  }
  return false;
}

// A movable global block holding `size` bytes from `data`, as SetClipboardData takes it.
HGLOBAL GlobalCopy(const void* data, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  void* p = GlobalLock(block);
  if (!p) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(p, data, size);
  GlobalUnlock(block);
  return block;
}

bool Put(UINT format, const void* data, std::size_t size) {
  HGLOBAL block = GlobalCopy(data, size);
  if (!block) return false;
  if (SetClipboardData(format, block)) return true;  // the clipboard owns the block now
  GlobalFree(block);
  return false;
}

}  // namespace

bool PutClipboardText(HWND owner, const std::string& text) {
  const std::wstring wide = WideFromCp1252(text.substr(0, text.find('\0')));
  std::string ansi;
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (length > 0) {
    ansi.resize(std::size_t(length));
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi.data(), length, nullptr, nullptr);
  }
  if (!OpenWithRetries(owner)) return false;
  bool done = EmptyClipboard() != 0;
  done = done && Put(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  done = done && (ansi.empty() || Put(CF_TEXT, ansi.data(), ansi.size()));
  CloseClipboard();
  return done;
}

std::optional<std::string> ClipboardTextOf(HWND owner) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenWithRetries(owner)) return std::nullopt;
  std::optional<std::string> text;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const wchar_t*>(GlobalLock(block))) {
      // The block may be larger than its text; the text ends at its NUL.
      const std::size_t units = GlobalSize(block) / sizeof(wchar_t);
      std::size_t length = 0;
      while (length < units && p[length] != 0) ++length;
      text = Cp1252FromWide(std::wstring_view(p, length));
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace vespra::display
