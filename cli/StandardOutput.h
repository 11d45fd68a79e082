#pragma once
// The command's one write to standard output: the date, or the usage and version texts.
#include <string>
#include <string_view>

#include "cli/StandardDescriptors.h"

namespace vespra::cli {

// Makes a reader that has gone away an error that a write reports (EPIPE), rather than the end
// of the process by SIGPIPE. The command runs no other program, so nothing inherits the setting.
void IgnoreBrokenPipes();

// Writes `text` to standard output and flushes it. Returns false with a one-line reason when the
// text did not all get there: standard output was closed when the command started, the device
// is full, or the reader of a pipe has gone.
bool WriteStandardOutput(std::string_view text, TStandardOutput output, std::string* reason);

}  // namespace vespra::cli
