#include "platform/win/win32/ModuleStringTable.h"

#include <algorithm>

#include "platform/win/CodePage.h"
#include "platform/win/win32/WinApi.h"

namespace vespra::win {

std::string TModuleStringTable::LoadString(std::uint16_t id) const {
  constexpr std::size_t kMaxChars = 253;
  // With no buffer, LoadStringW points at the text inside the resource and gives its length.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(static_cast<HMODULE>(Module_), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || !text) return {};
  std::string out;
  const std::size_t kept = std::min<std::size_t>(std::size_t(length), kMaxChars);
  out.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    const std::optional<unsigned char> c = UnicodeToCp1252(static_cast<char32_t>(text[i]));
    out += c ? static_cast<char>(*c) : '?';
  }
  return out;
}

}  // namespace vespra::win
