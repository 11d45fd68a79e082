#pragma once
// Code page 1252 text to and from the UTF-16 that Unicode windows and the clipboard speak.
#include <optional>
#include <string>
#include <string_view>

namespace vespra::display {

std::wstring WideFromCp1252(std::string_view text);
// Characters the code page lacks (and surrogate halves) become "?".
std::string Cp1252FromWide(std::wstring_view text);
// The code page 1252 byte of one UTF-16 unit, or nullopt when the code page lacks it.
std::optional<unsigned char> Cp1252OfUnit(wchar_t unit);

}  // namespace vespra::display
