#pragma once
// A private channel for the `vespra` command: how a CALEND call ended, one line per call.
//
// The command makes a pipe and names its write end in the environment (platform/win/
// StatusChannel.h). The library takes the variable when it loads (and, failing that, when a call
// ends): it accepts the channel only when that descriptor is open for writing and is a FIFO with
// that very device and inode, and then removes the variable from the environment, so that no
// child of the host inherits it. Before each line it checks the descriptor again, since the host
// may have closed it and opened something else under the same number. A variable that names
// anything else (a bare number such as an inherited "1", a file, a socket, another pipe) is left
// alone and nothing is ever written to it.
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

// Takes the channel from the environment when the variable names a valid one (see above), and
// removes the variable then. Runs once at load by itself; ReportCallOutcome runs it again when
// the variable has been set since.
void TakeStatusChannel();

// Writes the line and a newline to the status channel, if there is one. Never fails and never
// raises SIGPIPE in the host, even when the reader has gone.
void ReportCallOutcome(TCallOutcome outcome, std::string_view reason = {});

}  // namespace vespra::picker
