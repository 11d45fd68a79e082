// The status channel on POSIX systems: a pipe named by its identity (StatusLine.h).
#include "picker/StatusLine.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <optional>

#include "platform/win/StatusChannel.h"

namespace vespra::picker {
namespace {

using win::kStatusChannelVariable;

struct TChannel {
  int Fd = -1;
  unsigned long long Device = 0;
  unsigned long long Inode = 0;
};

// The channel taken, kept in atomics rather than under a lock: a call refused from a signal
// handler reports too, and it may have interrupted the very thread that would hold such a lock.
// The descriptor is published last, so a reader that sees it sees the identity it came with; a
// torn read of a channel being replaced fails the identity check and writes nothing.
std::atomic<unsigned long long> ChannelDevice{0};
std::atomic<unsigned long long> ChannelInode{0};
std::atomic<int> ChannelFd{-1};

std::optional<TChannel> TakenChannel() {
  const int fd = ChannelFd.load(std::memory_order_acquire);
  if (fd < 0) return std::nullopt;
  return TChannel{fd, ChannelDevice.load(std::memory_order_relaxed), ChannelInode.load(std::memory_order_relaxed)};
}

// Reads one decimal number up to the next ':' (or the end), moving `text` past it.
template <typename T>
bool ReadField(std::string_view& text, T& value, bool last) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data()) return false;
  text.remove_prefix(std::size_t(end - text.data()));
  if (last) return text.empty();
  if (text.empty() || text.front() != ':') return false;
  text.remove_prefix(1);
  return true;
}

// "<fd>:<device>:<inode>", three plain decimal numbers; anything else is no channel.
std::optional<TChannel> ParseChannel(std::string_view text) {
  TChannel channel;
  if (!ReadField(text, channel.Fd, false) || !ReadField(text, channel.Device, false) ||
      !ReadField(text, channel.Inode, true) || channel.Fd < 0)
    return std::nullopt;
  return channel;
}

// Whether the descriptor is, right now, the write end of the pipe the channel was made for.
bool StillTheChannel(const TChannel& channel) {
  struct stat st{};
  if (fstat(channel.Fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return false;
  if (static_cast<unsigned long long>(st.st_dev) != channel.Device ||
      static_cast<unsigned long long>(st.st_ino) != channel.Inode)
    return false;
  // Both ends of a pipe have the same identity; only the write end will do.
  const int flags = fcntl(channel.Fd, F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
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

// The channel is taken while the library loads, before any call can start, so that the command
// can take the variable out of its environment again as soon as the library is loaded.
struct TTakeAtLoad {
  TTakeAtLoad() { TakeStatusChannel(); }
} TakeAtLoad;

}  // namespace

void TakeStatusChannel() {
  const char* text = std::getenv(kStatusChannelVariable);
  if (!text) return;
  const std::optional<TChannel> channel = ParseChannel(text);
  // A value that names no channel of ours is not ours to remove either: it belongs to whoever
  // set it, and it can do no harm here.
  if (!channel || !StillTheChannel(*channel)) return;
  ChannelFd.store(-1, std::memory_order_release);
  ChannelDevice.store(channel->Device, std::memory_order_relaxed);
  ChannelInode.store(channel->Inode, std::memory_order_relaxed);
  ChannelFd.store(channel->Fd, std::memory_order_release);
  unsetenv(kStatusChannelVariable);
}

void ReportCallOutcome(TCallOutcome outcome, std::string_view reason) {
  // A refusal may be reported from a signal handler, so it takes only calls that are safe there:
  // no environment changes, no allocation, a fixed line.
  const bool refused = outcome == TCallOutcome::Refused;
  if (!refused && std::getenv(kStatusChannelVariable)) TakeStatusChannel();
  const std::optional<TChannel> channel = TakenChannel();
  if (!channel || !StillTheChannel(*channel)) return;
  if (refused) {
    WriteAll(channel->Fd, "refused\n");
    return;
  }
  WriteAll(channel->Fd, StatusLineText(outcome, reason) + "\n");
}

}  // namespace vespra::picker
