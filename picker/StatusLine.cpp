#include "picker/StatusLine.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <charconv>
#include <optional>

namespace vespra::picker {
namespace {

// The descriptor the variable names, when it is a plain decimal number of an open descriptor.
std::optional<int> StatusDescriptor() {
  const char* text = std::getenv("VESPRA_STATUS_FD");
  if (!text || !*text) return std::nullopt;
  const std::string_view s(text);
  int fd = -1;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), fd);
  if (ec != std::errc() || end != s.data() + s.size() || fd < 0) return std::nullopt;
  if (fcntl(fd, F_GETFD) == -1) return std::nullopt;
  return fd;
}

// Writes all of `data`, with SIGPIPE held back for this thread so that a reader that went away
// costs the host nothing: a pending SIGPIPE raised by our write is taken off again.
void WriteAll(int fd, std::string_view data) {
  sigset_t pipe, old;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigset_t pendingBefore;
  sigemptyset(&pendingBefore);
  pthread_sigmask(SIG_BLOCK, &pipe, &old);
  sigpending(&pendingBefore);
  bool raised = false;
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      raised = errno == EPIPE;
      break;
    }
    data.remove_prefix(std::size_t(n));
  }
  if (raised && !sigismember(&pendingBefore, SIGPIPE)) {
    const timespec none{0, 0};
    sigtimedwait(&pipe, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

std::string StatusLineText(TCallOutcome outcome, std::string_view reason) {
  switch (outcome) {
    case TCallOutcome::Closed: return "closed";
    case TCallOutcome::Quit: return "quit";
    case TCallOutcome::Refused: return "refused";
    case TCallOutcome::NoDisplay: break;
  }
  std::string line = reason.empty() ? "nodisplay" : "nodisplay ";
  for (char c : reason) line += (c == '\n' || c == '\r') ? ' ' : c;
  return line;
}

void ReportCallOutcome(TCallOutcome outcome, std::string_view reason) {
  const std::optional<int> fd = StatusDescriptor();
  if (!fd) return;
  WriteAll(*fd, StatusLineText(outcome, reason) + "\n");
}

}  // namespace vespra::picker
