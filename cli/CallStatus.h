#pragma once
// How a CALEND call ended, as the library reports it on the descriptor named by
// VESPRA_STATUS_FD: one line, "closed", "quit", "refused" or "nodisplay <reason>".
#include <string>
#include <string_view>

namespace vespra::cli {

struct TCallStatus {
  enum class TKind {
    Closed,     // the dialog was closed and wrote the buffer
    Quit,       // the run ended without the dialog being closed
    Refused,    // another call was in progress
    NoDisplay,  // the dialog could not be shown; Reason says why
    Missing,    // the library wrote no status line (a library that does not report it)
    Unknown,    // a line this command does not know; Reason holds it
  };
  TKind Kind = TKind::Missing;
  std::string Reason;
};

// Reads what the library wrote; only the first line counts, and a trailing "\r" is ignored.
TCallStatus ParseCallStatus(std::string_view written);

}  // namespace vespra::cli
