#include "cli/StatusPipe.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/win/StatusChannel.h"

namespace vespra::cli {

TStatusPipe::~TStatusPipe() { Close(); }

void TStatusPipe::Close() {
  for (int* fd : {&Read_, &Write_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

std::optional<std::string> TStatusPipe::Open() {
  int fds[2];
  // Non-blocking, so that a library that writes more than the pipe holds cannot stop the
  // command, which reads only after the call.
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return std::nullopt;
  Read_ = fds[0];
  Write_ = fds[1];
  std::optional<std::string> value = win::StatusChannelValue(Write_);
  if (!value) Close();
  return value;
}

std::string TStatusPipe::Drain() {
  if (Write_ >= 0) close(Write_);
  Write_ = -1;
  std::string out;
  char buffer[512];
  while (Read_ >= 0) {
    const ssize_t n = read(Read_, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  Close();
  return out;
}

}  // namespace vespra::cli
