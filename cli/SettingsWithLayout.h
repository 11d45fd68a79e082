#pragma once
// --date-format: the user's settings with another short-date layout, as the text of a settings
// file that the library reads instead of the user's own.
#include <optional>
#include <string>
#include <string_view>

namespace vespra::cli {

// Why `layout` (code page 1252) cannot be the short-date layout, or empty when it can. The
// layout holds at most 15 characters, and the library cuts a longer one; a cut layout would
// print, and read, other texts than the ones asked for, so a longer one is refused instead.
// A line break or another control character could not stand in the settings file.
std::string DateLayoutProblem(std::string_view layout);

// The character that separates the numbers of `layout`: the first one outside quotes that is
// neither a letter, a digit nor a blank. nullopt when there is none, and when it is "/" or ":",
// which the layout renders as the settings' own date and time separators.
std::optional<char> LayoutSeparator(std::string_view layout);

// The text of a settings file that holds everything of `userText` (the user's file) but has
// `layout` as its short-date layout, and the layout's separator (above) as its date separator,
// so that the date texts the library writes in the layout also read back. The two keys stand in
// an [intl] section ahead of the user's text, since the first value of a key is the one read;
// they are written in the user's file's encoding (UTF-8, or code page 1252 for a file that is
// not valid UTF-8).
std::string SettingsWithLayout(std::string_view userText, std::string_view layout);

}  // namespace vespra::cli
