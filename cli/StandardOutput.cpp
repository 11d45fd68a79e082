/*
 * Writes through stdio's stdout and turns a failure into false with a reason.
 */
#include "cli/StandardOutput.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace vespra::cli {

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

bool WriteStandardOutput(std::string_view text, TStandardOutput output, std::string* reason) {
  if (output == TStandardOutput::WasClosed) {
    *reason = "standard output is closed";
    return false;
  }
  errno = 0;
  // The flush belongs to the test: fwrite may only fill stdio's buffer, and the device's refusal
  // then shows first in fflush.
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                       std::fflush(stdout) == 0;
  if (!written) *reason = errno ? std::strerror(errno) : "write error";
  return written;
}

}  // namespace vespra::cli
