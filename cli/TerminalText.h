#pragma once
// Texts cross between the terminal and the library here. The library speaks code page 1252;
// the terminal speaks the locale's character set, which is UTF-8 nearly everywhere today.
#include <optional>
#include <string>
#include <string_view>

namespace vespra::cli {

class TTerminalText {
 public:
  // `codeset` is what nl_langinfo(CODESET) says after setlocale(LC_ALL, ""). The plain C locale
  // ("ANSI_X3.4-1968") is taken as UTF-8: it is ASCII for ASCII text, and it is what scripts
  // started without a locale still write.
  explicit TTerminalText(std::string codeset);

  // An argument in code page 1252; nullopt and a message when the argument is not valid text in
  // the terminal's character set or holds a character that code page 1252 lacks.
  std::optional<std::string> ToLibrary(std::string_view text, std::string* error) const;
  // A library text for the terminal; a character the terminal's set lacks becomes "?".
  std::string FromLibrary(std::string_view text) const;

  bool IsUtf8() const { return Utf8_; }

 private:
  std::string Codeset_;
  bool Utf8_;
};

}  // namespace vespra::cli
