#pragma once
// The character set the terminal's texts are in, found without loading the whole locale: the
// command converts texts and nothing else, so only the character-type category matters, and the
// names nearly every system uses (a UTF-8 locale, or the C locale) say their set outright.
#include <optional>
#include <string>
#include <string_view>

namespace vespra::cli {

// A character set's name in one spelling: upper case, without '-' and '_' ("utf-8", "UTF8" and
// "utf_8" all become "UTF8").
std::string NormalisedCodeset(std::string_view codeset);

// The locale name that decides the character type, as setlocale reads the environment: LC_ALL,
// then LC_CTYPE, then LANG, each only when set and not empty; "C" when none is. The arguments are
// the values of the three variables, null when unset.
std::string CharacterTypeLocaleName(const char* lcAll, const char* lcCtype, const char* lang);

// The character set a locale name says without loading it: "UTF-8" for a name whose codeset part
// (after '.', before '@') is UTF-8 in any spelling, "ANSI_X3.4-1968" for "C" and "POSIX";
// nullopt for any other name, which only the locale's own data can answer.
std::optional<std::string> CodesetFromLocaleName(std::string_view name);

// The terminal's character set for this process. Only when the name does not say it is the
// character-type category set from the environment and asked (nl_langinfo(CODESET)); the other
// categories stay those of the C locale.
std::string TerminalCodeset();

}  // namespace vespra::cli
