#pragma once
// Windows ANSI text (code page 1252) is what every layer inside the library works with; UTF-8 is
// what Linux users write and read. These convert at the edges.
#include <optional>
#include <string>
#include <string_view>

namespace vespra::win {

// The Unicode character of a code page 1252 byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value, as Windows does.
char32_t Cp1252ToUnicode(unsigned char c);
// The code page 1252 byte of a Unicode character, or nullopt when the code page lacks it.
std::optional<unsigned char> UnicodeToCp1252(char32_t c);

// The capital of a code page 1252 letter (ASCII, the accented letters, and the code page's own
// pairs: š Š, œ Œ, ž Ž, ÿ Ÿ); every other character as it is (ß and µ have no capital in it).
unsigned char UpperCp1252(unsigned char c);
// The small letter of a code page 1252 capital; every other character as it is.
unsigned char LowerCp1252(unsigned char c);

bool IsValidUtf8(std::string_view text);
std::string Cp1252ToUtf8(std::string_view text);
// Characters the code page lacks, and bytes that are not valid UTF-8, become "?". When `exact` is
// given it is set to whether every character was converted as it stands.
std::string Utf8ToCp1252(std::string_view text, bool* exact = nullptr);

}  // namespace vespra::win
