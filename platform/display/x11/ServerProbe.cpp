#include "platform/display/x11/ServerProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>

namespace vespra::display {
namespace {

constexpr int kTcpPortBase = 6000;

// Where a display name points: [protocol/][host]:number[.screen].
struct TTarget {
  bool Local = false;  // the server's local socket; else TCP to Host
  std::string Host;
  int Family = AF_UNSPEC;
  int Number = 0;
};

bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() <= 6 && s.find_first_not_of("0123456789") == std::string::npos;
}

std::optional<TTarget> Parse(const std::string& name) {
  if (name.empty() || name.front() == '/') return std::nullopt;
  std::string protocol, rest = name;
  if (const auto slash = rest.find('/'); slash != std::string::npos) {
    protocol = rest.substr(0, slash);
    rest = rest.substr(slash + 1);
  }
  const auto colon = rest.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  TTarget target;
  target.Host = rest.substr(0, colon);
  // Another colon: DECnet's "host::0", or an IPv6 address; neither is probed.
  if (target.Host.find(':') != std::string::npos) return std::nullopt;
  std::string number = rest.substr(colon + 1);
  if (const auto dot = number.find('.'); dot != std::string::npos) {
    if (!AllDigits(number.substr(dot + 1))) return std::nullopt;
    number.resize(dot);
  }
  if (!AllDigits(number)) return std::nullopt;
  target.Number = std::stoi(number);
  if (protocol == "unix" || (protocol.empty() && (target.Host.empty() || target.Host == "unix"))) {
    target.Local = true;
  } else if (protocol.empty() || protocol == "tcp" || protocol == "inet" || protocol == "inet6") {
    if (target.Host.empty()) return std::nullopt;
    target.Family = protocol == "inet" ? AF_INET : protocol == "inet6" ? AF_INET6 : AF_UNSPEC;
  } else {
    return std::nullopt;
  }
  return target;
}

using TClock = std::chrono::steady_clock;

int MsLeft(TClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
  return left > 0 ? int(left) : 0;
}

// Waits for one event on the socket until the deadline; false when the time ran out.
bool WaitFor(int fd, short events, TClock::time_point deadline) {
  while (true) {
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, MsLeft(deadline));
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return true;  // let the next call on the socket say what is wrong
  }
}

enum class TConnect { Connected, TimedOut, Failed };

TConnect Connect(int fd, const sockaddr* address, socklen_t length, TClock::time_point deadline) {
  if (connect(fd, address, length) == 0) return TConnect::Connected;
  if (errno != EINPROGRESS && errno != EAGAIN) return TConnect::Failed;
  if (!WaitFor(fd, POLLOUT, deadline)) return TConnect::TimedOut;
  int error = 0;
  socklen_t size = sizeof error;
  return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0
             ? TConnect::Connected
             : TConnect::Failed;
}

// A set-up request without authorisation: little-endian, protocol 11.0. Any server answers it,
// if only to refuse it.
TServerAnswer AskSetup(int fd, TClock::time_point deadline) {
  const unsigned char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (send(fd, request, sizeof request, MSG_NOSIGNAL) != ssize_t(sizeof request))
    return TServerAnswer::Unknown;
  return WaitFor(fd, POLLIN, deadline) ? TServerAnswer::Answered : TServerAnswer::Silent;
}

// One attempt on one address: the answer, or nullopt when this address could not be reached.
std::optional<TServerAnswer> Try(int family, const sockaddr* address, socklen_t length,
                                 TClock::time_point deadline) {
  const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::optional<TServerAnswer> answer;
  switch (Connect(fd, address, length, deadline)) {
    case TConnect::Connected:
      answer = AskSetup(fd, deadline);
      break;
    case TConnect::TimedOut:
      answer = TServerAnswer::Silent;
      break;
    case TConnect::Failed:
      break;
  }
  close(fd);
  return answer;
}

std::optional<TServerAnswer> TryLocal(int number, TClock::time_point deadline) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  // The abstract socket first, then the file, as Xlib tries them.
  for (const bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    if (auto answer = Try(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, deadline))
      return answer;
  }
  return std::nullopt;
}

std::optional<TServerAnswer> TryTcp(const TTarget& target, TClock::time_point deadline) {
  addrinfo hints{};
  hints.ai_family = target.Family;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(kTcpPortBase + target.Number);
  if (getaddrinfo(target.Host.c_str(), port.c_str(), &hints, &found) != 0) return std::nullopt;
  std::optional<TServerAnswer> answer;
  for (addrinfo* a = found; a && !answer; a = a->ai_next)
    answer = Try(a->ai_family, a->ai_addr, a->ai_addrlen, deadline);
  freeaddrinfo(found);
  return answer;
}

}  // namespace

TServerAnswer ProbeServer(const std::string& displayName, int limitMs) {
  const std::optional<TTarget> target = Parse(displayName);
  if (!target) return TServerAnswer::Unknown;
  const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(limitMs);
  const std::optional<TServerAnswer> answer =
      target->Local ? TryLocal(target->Number, deadline) : TryTcp(*target, deadline);
  return answer.value_or(TServerAnswer::Unknown);
}

}  // namespace vespra::display
