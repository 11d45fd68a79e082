#pragma once
// The command line of `vespra`, read into a plain record so that main() only acts on it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vespra::cli {

enum class TEditionChoice { US, FR };

enum class TAction { Pick, Help, Version };

struct TOptions {
  TAction Action = TAction::Pick;
  TEditionChoice Edition = TEditionChoice::US;
  std::optional<std::string> Library;  // --library PATH, instead of an edition
  std::string Date;                    // --date TEXT, in the terminal's encoding; empty: today
  std::optional<std::string> DateFormat;  // --date-format LAYOUT, in the terminal's encoding
  std::uint16_t WeekStart = 0;         // 0 = Sunday ... 6 = Saturday
  bool AutoClose = false;
  std::optional<unsigned long> Attach;  // --attach WINDOW: the X window to stay above
};

// Reads the arguments that follow the program name. Returns nullopt and a one-line message in
// `error` for a usage error: an unknown option, a missing or bad value, an option given twice,
// --edition together with --library, or a stray argument.
// --attach takes an X window id as other dialog tools spell it: decimal, or hexadecimal after
// "0x"; not 0, and at most 32 bits.
std::optional<TOptions> ParseOptions(std::span<const std::string_view> args, std::string* error);

// The text of --help, with the program name in its first line.
std::string UsageText();

// The module name of an edition's library, such as "VESPRAUS".
std::string_view EditionModule(TEditionChoice edition);

}  // namespace vespra::cli
