#pragma once
// The library's state between load and unload, and one CALEND call on top of it.
//
// Load makes the services record (the date settings read once from the user's WIN.INI-style
// profile and the edition's string table, the machine's clock and system information) and builds
// the application object on it (BuildApplication.h). No display is opened until a call needs one.
// Load and unload may each run any number of times; only the first load after an unload does
// anything, and unload undoes it. A call made while the library is not loaded loads it first.
#include <cstdint>
#include <string>

#include "picker/StatusLine.h"

namespace vespra::picker {

// None of the three holds a lock while it works (LibraryState.h), and none throws; a start that
// fails says why in one line on standard error.
void StartLibrary();
// Destroys the application object and with it every form. When the library is busy (a call on
// another thread or inside the run, or the load) the stop waits until that is done.
void StopLibrary();
// Whether the state is there (or a call that builds it first is in progress).
bool LibraryStarted();

// One CALEND call: refuses null, and any call while the library is busy (another call, the load
// or an unload), at once and without a lock, so also from a signal handler; else stores the
// PickRequest, builds a fresh dialog, runs it modally and destroys it. Refuses to show, as when
// no display can be opened, when the clock's date is outside years 1 to 9999. Writes the status
// line and, when the dialog cannot show, one line on standard error. Never throws.
//
// A child forked while another thread is inside the library starts with the library stopped:
// its first call starts it afresh, and nothing of the parent's call is touched.
TCallOutcome PickDate(char* dateText, std::uint16_t weekStart, std::uint16_t autoClose);

}  // namespace vespra::picker
