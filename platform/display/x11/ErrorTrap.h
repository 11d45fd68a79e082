#pragma once
// X errors on our own connections. Xlib's defaults (like most hosts' handlers) end the process:
// a BadWindow after another client destroyed something, or a server that went away, would take
// the host down with our dialog.
//
// Protocol errors are dropped per connection, by Xlib's hook for converting an error off the
// wire, so the host's process-wide error handler never sees ours and we never touch it. A broken
// connection goes through Xlib's process-wide I/O error handler before the connection's own exit
// handler; while one of our connections is open, ours is installed, returns for our connections
// and passes every other connection's failure on to the handler that was there before.
#include "platform/display/x11/Xlib.h"

namespace vespra::display {

// Call once the connection is open, before it is used.
void TrapErrorsOf(const TXlib& xlib, Display* connection);
// Call once the connection is closed; the last one puts the host's I/O error handler back where
// ours is still the one installed.
void ReleaseErrorsOf(const TXlib& xlib, Display* connection);

}  // namespace vespra::display
