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

// Both never throw; a start that fails says why in one line on standard error.
void StartLibrary();
// Destroys the application object and with it every form. When a call is in progress (another
// thread, or from inside the run) the unload waits until that call has returned.
void StopLibrary();
bool LibraryStarted();

// One CALEND call: refuses null and any call while another is in progress, else stores the
// PickRequest, builds a fresh dialog, runs it modally and destroys it. Writes the status line
// and, when no display can be opened, one line on standard error. Never throws.
TCallOutcome PickDate(char* dateText, std::uint16_t weekStart, std::uint16_t autoClose);

}  // namespace vespra::picker
