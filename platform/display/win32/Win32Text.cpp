#include "platform/display/win32/Win32Text.h"

#include "platform/win/CodePage.h"

namespace vespra::display {

std::wstring WideFromCp1252(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  // Every character of the code page is in the basic plane: one UTF-16 unit each.
  for (char c : text) out += static_cast<wchar_t>(win::Cp1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::optional<unsigned char> Cp1252OfUnit(wchar_t unit) {
  if (unit >= 0xD800 && unit <= 0xDFFF) return std::nullopt;
  return win::UnicodeToCp1252(static_cast<char32_t>(unit));
}

std::string Cp1252FromWide(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t unit : text) out += static_cast<char>(Cp1252OfUnit(unit).value_or('?'));
  return out;
}

}  // namespace vespra::display
