/*
 * Turns the argument list into a TOptions record, or into a one-line message for the first problem
 * met. ParseOptions walks the arguments once: FindOption looks each name up in kOptions, whose row
 * says whether a value follows, and Apply checks that value and stores it in the record. Failures
 * go through Fail, which fills the caller's message, and the half-filled record is then dropped.
 * The usage text and the module names of the editions are also kept here.
 */
#include "cli/Options.h"

#include <array>
#include <charconv>

namespace vespra::cli {
namespace {

// The numeric value of an enumerator indexes the seen array in ParseOptions, so the numbering has
// to stay dense and start at 0.
enum class TOption {
  Edition, Library, Date, DateFormat, WeekStart, AutoClose, Attach, Help, Version
};

struct TOptionSpec {
  std::string_view Name;
  TOption Option;
  bool TakesValue;
};

// Two spellings may share one TOption, as --help and -h do. The row count also sizes the seen
// array: 10 rows cover the 9 enumerators, indexes 0 to 8, so an enumerator added without a row of
// its own would eat into that margin.
constexpr std::array<TOptionSpec, 10> kOptions = {{
    {"--edition", TOption::Edition, true},
    {"--library", TOption::Library, true},
    {"--date", TOption::Date, true},
    {"--date-format", TOption::DateFormat, true},
    {"--week-start", TOption::WeekStart, true},
    {"--auto-close", TOption::AutoClose, false},
    {"--attach", TOption::Attach, true},
    {"--help", TOption::Help, false},
    {"-h", TOption::Help, false},
    {"--version", TOption::Version, false},
}};

// Only a whole name matches, so "--ed" does not stand for --edition. The pointer leads into the
// constant table and stays valid for the whole run.
const TOptionSpec* FindOption(std::string_view name) {
  for (const auto& option : kOptions)
    if (option.Name == name) return &option;
  return nullptr;
}

// Returns false so that Apply can report and fail in one statement; a null `error` drops the
// message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Only plain decimal digits: "+3", " 3" and "3x" are refused rather than half read.
std::optional<unsigned> ParseWeekStart(std::string_view text) {
  unsigned value = 0;
  if (text.empty() || text.size() > 2) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing must have used up the whole text: "3x" stops at the x and is refused. "06" passes as
  // 6, while "10" is over the range.
  if (ec != std::errc() || end != text.data() + text.size() || value > 6) return std::nullopt;
  return value;
}

// "0x" and hexadecimal digits, or decimal digits (a leading 0 does not make it octal); 1 to
// 0xFFFFFFFF, the range of X ids.
std::optional<unsigned long> ParseWindowId(std::string_view text) {
  int base = 10;
  // A bare "0x" is too short to count as a prefix; it is read as decimal, stops at the x and is
  // refused.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint64_t value = 0;
  // Checked after the prefix is gone, so "0x-5" and "0x" followed by a plus sign are refused as
  // well.
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The 64-bit value lets 4294967296 parse and then fail the range check; a number too large even
  // for 64 bits is reported through ec.
  if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 0xFFFFFFFFu)
    return std::nullopt;
  return static_cast<unsigned long>(value);
}

bool Apply(TOptions& options, TOption option, std::string_view value, std::string_view name,
           std::string* error) {
  switch (option) {
    case TOption::Edition:
      if (value == "us") options.Edition = TEditionChoice::US;
      else if (value == "fr") options.Edition = TEditionChoice::FR;
      else return Fail(error, "--edition takes us or fr, not '" + std::string(value) + "'");
      return true;
    case TOption::Library:
      if (value.empty()) return Fail(error, "--library needs a file name");
      options.Library = std::string(value);
      return true;
    case TOption::Date:
      // An empty value is accepted here, unlike for --library and --date-format, because an empty
      // date means today.
      options.Date = std::string(value);
      return true;
    case TOption::DateFormat:
      if (value.empty()) return Fail(error, "--date-format needs a layout, such as yyyy-mm-dd");
      options.DateFormat = std::string(value);
      return true;
    case TOption::WeekStart:
      if (const auto n = ParseWeekStart(value)) {
        options.WeekStart = static_cast<std::uint16_t>(*n);
        return true;
      }
      return Fail(error, "--week-start takes 0 to 6 (0 = Sunday), not '" + std::string(value) + "'");
    case TOption::AutoClose:
      options.AutoClose = true;
      return true;
    case TOption::Attach:
      if (const auto window = ParseWindowId(value)) {
        options.Attach = window;
        return true;
      }
      return Fail(error, "--attach takes an X window id, decimal or 0x hexadecimal, not '" +
                             std::string(value) + "'");
    case TOption::Help:
      options.Action = TAction::Help;
      return true;
    case TOption::Version:
      options.Action = TAction::Version;
      return true;
  }
  return Fail(error, "unknown option " + std::string(name));
}

}  // namespace

std::optional<TOptions> ParseOptions(std::span<const std::string_view> args, std::string* error) {
  TOptions options;
  std::array<bool, kOptions.size()> seen{};
  bool editionGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg;
    // Kept optional so that "--date=", an empty value, differs from "--date", whose value is the
    // next argument.
    std::optional<std::string_view> inlineValue;
    if (arg.starts_with("--")) {
      // The split is at the first "=", so "--date=a=b" gives the value "a=b". Single-dash
      // arguments are not split: "-h=1" is looked up whole and is unknown.
      if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
      }
    }
    const TOptionSpec* option = FindOption(name);
    if (!option) {
      // A lone "-" is reported as a stray argument, not as an option.
      if (arg.starts_with("-") && arg != "-") {
        Fail(error, "unknown option " + std::string(name));
      } else {
        Fail(error, "unexpected argument '" + std::string(arg) + "'");
      }
      return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(option->Option);
    // Giving an option twice is refused: silently taking the last of two dates hides a mistake.
    if (seen[index] && option->Option != TOption::Help && option->Option != TOption::Version) {
      Fail(error, std::string(option->Name) + " is given more than once");
      return std::nullopt;
    }
    seen[index] = true;
    std::string_view value;
    if (option->TakesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size()) {
        // Takes the next argument whatever it looks like, so "--date --help" makes "--help" the
        // date. The increment keeps the loop from reading it again as an option.
        value = args[++i];
      } else {
        Fail(error, std::string(option->Name) + " needs a value");
        return std::nullopt;
      }
    } else if (inlineValue) {
      Fail(error, std::string(option->Name) + " takes no value");
      return std::nullopt;
    }
    if (!Apply(options, option->Option, value, option->Name, error)) return std::nullopt;
    // Edition already defaults to US, so the record alone cannot tell "--edition us" from no
    // --edition at all.
    if (option->Option == TOption::Edition) editionGiven = true;
  }
  // Tested after the loop so that the two options clash in either order.
  if (editionGiven && options.Library) {
    Fail(error, "--edition and --library cannot be given together");
    return std::nullopt;
  }
  return options;
}

// Written by hand, not built from kOptions, so a change to an option's name, range or default has
// to be made here too.
std::string UsageText() {
  return "usage: vespra [--edition us|fr | --library PATH] [--date TEXT] [--date-format LAYOUT]\n"
         "              [--week-start N] [--auto-close] [--attach WINDOW] [--help] [--version]\n"
         "\n"
         "Shows the date-picker dialog and prints the date picked on standard output.\n"
         "\n"
         "  --edition us|fr   the US English (default) or the French edition\n"
         "  --library PATH    load this library file instead of an edition\n"
         "  --date TEXT       the date to start on, in the short-date layout or as an ISO date\n"
         "                    (2026-03-05); default: today\n"
         "  --date-format LAYOUT\n"
         "                    read --date and print the date in this layout (at most 15\n"
         "                    characters: d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy ...),\n"
         "                    such as yyyy-mm-dd or dd.mm.yyyy\n"
         "  --week-start N    the first day of the week, 0 to 6 (0 = Sunday, 1 = Monday,\n"
         "                    6 = Saturday); default 0\n"
         "  --auto-close      close as soon as a day is picked in the grid or Enter is pressed\n"
         "                    in the date box\n"
         "  --attach WINDOW   keep the dialog above this X window of another program (its id,\n"
         "                    decimal or 0x hexadecimal, as xdotool or xwininfo give it)\n"
         "  --help            show this text and exit\n"
         "  --version         show the version and exit\n"
         "\n"
         "Exit status: 0 the dialog was closed and its date printed; 1 the run ended without\n"
         "the dialog being closed; 2 usage error; 3 the dialog could not be shown (no display,\n"
         "library not found); 4 the date could not be written to standard output.\n"
         "\n"
         "Without a display: VESPRA_BACKEND=headless VESPRA_INPUT='type 12/25/97; key Tab; close'\n"
         "runs the dialog on a script of input steps (see vespra(1)).\n";
}

std::string_view EditionModule(TEditionChoice edition) {
  return edition == TEditionChoice::FR ? "VESPRAFR" : "VESPRAUS";
}

}  // namespace vespra::cli
