#pragma once
// A private channel for the `vespra` command: how a CALEND call ended, one line per call.
//
// When the environment variable VESPRA_STATUS_FD holds the number of an open file descriptor,
// every call writes exactly one line to it as it ends (see picker/README.md for the words).
// Without the variable, or when it names no open descriptor, nothing is written anywhere.
#include <string>
#include <string_view>

namespace vespra::picker {

enum class TCallOutcome {
  Closed,     // the dialog closed through its close handler and the buffer was written
  Quit,       // the run ended without the dialog closing (script ran out, display gone)
  Refused,    // another call was in progress, or the buffer pointer was null
  NoDisplay,  // no display could be opened; the reason follows on the line
};

// "closed", "quit", "refused" or "nodisplay <reason>" (the reason on one line).
std::string StatusLineText(TCallOutcome outcome, std::string_view reason = {});

// Writes the line and a newline to the descriptor VESPRA_STATUS_FD names, if any. Never fails
// and never raises SIGPIPE in the host, even when the reader has gone.
void ReportCallOutcome(TCallOutcome outcome, std::string_view reason = {});

}  // namespace vespra::picker
