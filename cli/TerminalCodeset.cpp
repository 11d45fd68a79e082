/*
 * Takes the deciding locale name from the environment and tries to read the character set off the
 * name alone; the locale's character-type data is loaded only when that gives no answer.
 */
#include "cli/TerminalCodeset.h"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>

namespace vespra::cli {

std::string NormalisedCodeset(std::string_view codeset) {
  std::string out;
  for (char c : codeset)
    if (c != '-' && c != '_') out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return out;
}

std::string CharacterTypeLocaleName(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* value : {lcAll, lcCtype, lang})
    if (value && *value) return value;
  return "C";
}

std::optional<std::string> CodesetFromLocaleName(std::string_view name) {
  if (name == "C" || name == "POSIX") return "ANSI_X3.4-1968";
  // A name with a slash is a path to locale data, which may say anything.
  if (name.find('/') != std::string_view::npos) return std::nullopt;
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  // In "de_DE.UTF-8@euro" the dot is at 5 and the '@' at 11, so the length is 11 - 5 - 1 = 5.
  // Without an '@', find gives npos, the length stays huge, and substr stops at the end of the
  // name.
  const std::string_view codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
  if (NormalisedCodeset(codeset) == "UTF8") return "UTF-8";
  return std::nullopt;
}

std::string TerminalCodeset() {
  const std::string name = CharacterTypeLocaleName(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                                   std::getenv("LANG"));
  if (std::optional<std::string> codeset = CodesetFromLocaleName(name)) return *codeset;
  std::setlocale(LC_CTYPE, "");
  return nl_langinfo(CODESET);
}

}  // namespace vespra::cli
