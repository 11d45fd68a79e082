#include "platform/display/x11/ServerProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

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

enum class TStep { Connected, Connecting, Failed };

// Opens a socket and connects it without waiting: the socket, and how far it got.
std::pair<int, TStep> BeginConnect(int family, const sockaddr* address, socklen_t length) {
  const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return {-1, TStep::Failed};
  if (connect(fd, address, length) == 0) return {fd, TStep::Connected};
  if (errno == EINPROGRESS || errno == EAGAIN) return {fd, TStep::Connecting};
  close(fd);
  return {-1, TStep::Failed};
}

// Waits for a connection under way: Connected, Connecting when the time ran out first, or Failed.
TStep FinishConnect(int fd, TClock::time_point deadline) {
  if (!WaitFor(fd, POLLOUT, deadline)) return TStep::Connecting;
  int error = 0;
  socklen_t size = sizeof error;
  return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0 ? TStep::Connected
                                                                                : TStep::Failed;
}

// A set-up request without authorisation: little-endian, protocol 11.0. Any server answers it,
// if only to refuse it.
constexpr unsigned char kSetupRequest[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};

bool SendSetup(int fd) {
  return send(fd, kSetupRequest, sizeof kSetupRequest, MSG_NOSIGNAL) == ssize_t(sizeof kSetupRequest);
}

constexpr unsigned char kInternAtom = 16;
constexpr std::size_t kReplySize = 32;

// The set-up request followed by an InternAtom request for each name, which makes the atoms that
// do not exist yet, as Xlib's XInternAtoms does.
std::string SetupAndInternRequests(std::span<const char* const> names) {
  std::string bytes(reinterpret_cast<const char*>(kSetupRequest), sizeof kSetupRequest);
  for (const char* name : names) {
    const std::size_t length = std::strlen(name), padded = (length + 3) & ~std::size_t(3);
    const std::size_t units = 2 + padded / 4;
    const char head[8] = {char(kInternAtom), 0, char(units & 0xFF), char(units >> 8),
                          char(length & 0xFF), char(length >> 8), 0, 0};
    bytes.append(head, sizeof head);
    bytes.append(name, length);
    bytes.append(padded - length, '\0');
  }
  return bytes;
}

// A socket's bytes in order, waiting for more at most until the deadline.
class TReader {
 public:
  TReader(int fd, TClock::time_point deadline) : Fd_(fd), Deadline_(deadline) {}

  // The next `count` bytes into `out` (or passed over when `out` is null); false when the
  // socket ended or failed, or the time ran out.
  bool Take(unsigned char* out, std::size_t count) {
    while (count > 0) {
      if (Begin_ == End_ && !Fill()) return false;
      const std::size_t n = std::min(count, End_ - Begin_);
      if (out) {
        std::memcpy(out, Buffer_ + Begin_, n);
        out += n;
      }
      Begin_ += n;
      count -= n;
    }
    return true;
  }

 private:
  bool Fill() {
    while (true) {
      const ssize_t n = recv(Fd_, Buffer_, sizeof Buffer_, 0);
      if (n > 0) {
        Begin_ = 0;
        End_ = std::size_t(n);
        return true;
      }
      if (n == 0 || (errno != EAGAIN && errno != EINTR)) return false;
      if (errno == EAGAIN && !WaitFor(Fd_, POLLIN, Deadline_)) return false;
    }
  }

  int Fd_;
  TClock::time_point Deadline_;
  // The set-up answer of a local server and the replies after it fit at once.
  unsigned char Buffer_[16384];
  std::size_t Begin_ = 0, End_ = 0;
};

std::uint32_t Card32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The set-up answer and the replies to `count` InternAtom requests after it: their atoms, or
// nothing when the server refused the connection or answered anything else.
std::vector<std::uint32_t> ReadAtoms(int fd, std::size_t count, TClock::time_point deadline) {
  TReader in(fd, deadline);
  unsigned char head[8];
  constexpr unsigned char kAccepted = 1, kReply = 1;
  if (!in.Take(head, sizeof head) || head[0] != kAccepted) return {};
  if (!in.Take(nullptr, (std::size_t(head[6]) | std::size_t(head[7]) << 8) * 4)) return {};
  std::vector<std::uint32_t> atoms(count);
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char reply[kReplySize];
    if (!in.Take(reply, sizeof reply)) return {};
    const std::size_t sequence = std::size_t(reply[2]) | std::size_t(reply[3]) << 8;
    // An error, an event, or a reply longer than InternAtom's: nothing here can be trusted.
    if (reply[0] != kReply || sequence != i + 1 || Card32(reply + 4) != 0) return {};
    atoms[i] = Card32(reply + 8);
    if (atoms[i] == 0) return {};
  }
  return atoms;
}

TServerAnswer AwaitAnswer(int fd, TClock::time_point deadline) {
  return WaitFor(fd, POLLIN, deadline) ? TServerAnswer::Answered : TServerAnswer::Silent;
}

// The rest of an attempt on a socket that is connected or connecting: the answer, or nullopt
// when the address could not be reached.
std::optional<TServerAnswer> Finish(int fd, TStep step, TClock::time_point deadline) {
  if (step == TStep::Connecting) step = FinishConnect(fd, deadline);
  switch (step) {
    case TStep::Connected:
      return SendSetup(fd) ? AwaitAnswer(fd, deadline) : TServerAnswer::Unknown;
    case TStep::Connecting:
      return TServerAnswer::Silent;  // still connecting at the limit
    case TStep::Failed:
      break;
  }
  return std::nullopt;
}

// One attempt on one address, to the end: the answer, or nullopt when this address could not be
// reached.
std::optional<TServerAnswer> Try(int family, const sockaddr* address, socklen_t length,
                                 TClock::time_point deadline) {
  const auto [fd, step] = BeginConnect(family, address, length);
  if (step == TStep::Failed) return std::nullopt;
  const std::optional<TServerAnswer> answer = Finish(fd, step, deadline);
  close(fd);
  return answer;
}

// The local socket's two addresses: the abstract one first, then the file, as Xlib tries them.
struct TLocalAddress {
  sockaddr_un Address{};
  socklen_t Length = 0;
  const sockaddr* Raw() const { return reinterpret_cast<const sockaddr*>(&Address); }
};

TLocalAddress LocalAddress(int number, bool abstract) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  TLocalAddress local;
  local.Address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  std::memcpy(local.Address.sun_path + offset, path.data(), path.size());
  local.Length =
      socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
  return local;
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

struct TServerProbe::TState {
  std::optional<TTarget> Target;
  TClock::time_point Deadline;
  // A local connection made and its set-up request sent at the start: the answer is awaited on
  // it. Else the probe runs to the end in Wait.
  int Sent = -1;
  // A local attempt that got as far as it could without waiting, on the first or the second
  // address: what is left of it is done in Wait.
  int Connecting = -1;
  bool SecondAddressLeft = true;
  std::optional<TServerAnswer> Answer;
  // The atoms' requests went out with the set-up request on `Sent`: this many replies follow.
  std::size_t AtomsAsked = 0;
  std::vector<std::uint32_t> Atoms;
};

TServerProbe::TServerProbe(const std::string& displayName, int limitMs,
                           std::span<const char* const> atomNames)
    : State_(std::make_unique<TState>()) {
  TState& s = *State_;
  s.Target = Parse(displayName);
  s.Deadline = TClock::now() + std::chrono::milliseconds(limitMs);
  if (!s.Target) {
    s.Answer = TServerAnswer::Unknown;
    return;
  }
  if (!s.Target->Local) return;
  for (const bool abstract : {true, false}) {
    s.SecondAddressLeft = abstract;
    const TLocalAddress local = LocalAddress(s.Target->Number, abstract);
    const auto [fd, step] = BeginConnect(AF_UNIX, local.Raw(), local.Length);
    if (step == TStep::Failed) continue;
    if (step == TStep::Connecting) {
      s.Connecting = fd;
      return;
    }
    const std::string requests = SetupAndInternRequests(atomNames);
    const ssize_t sent = send(fd, requests.data(), requests.size(), MSG_NOSIGNAL);
    if (sent >= ssize_t(sizeof kSetupRequest)) {
      s.Sent = fd;
      // A fresh local socket takes these few hundred bytes at once; when it does not, Xlib
      // interns the atoms.
      if (sent == ssize_t(requests.size())) s.AtomsAsked = atomNames.size();
    } else {
      close(fd);
      s.Answer = TServerAnswer::Unknown;
    }
    return;
  }
  s.Answer = TServerAnswer::Unknown;  // neither address reached: Xlib says why
}

TServerProbe::~TServerProbe() {
  Close();
  if (State_->Connecting >= 0) close(State_->Connecting);
}

void TServerProbe::Close() {
  if (State_->Sent >= 0) close(std::exchange(State_->Sent, -1));
}

TServerAnswer TServerProbe::Wait() {
  TState& s = *State_;
  if (s.Answer) return *s.Answer;
  std::optional<TServerAnswer> answer;
  if (s.Sent >= 0) {
    // Kept open once answered, until Close: the server's work of ending it can wait.
    answer = AwaitAnswer(s.Sent, s.Deadline);
    if (answer == TServerAnswer::Answered && s.AtomsAsked) s.Atoms = ReadAtoms(s.Sent, s.AtomsAsked, s.Deadline);
    if (answer != TServerAnswer::Answered) Close();
  } else if (s.Connecting >= 0) {
    // A local socket whose queue was full: it may still take the connection within the limit.
    const int fd = std::exchange(s.Connecting, -1);
    answer = Finish(fd, TStep::Connecting, s.Deadline);
    close(fd);
    if (!answer && s.SecondAddressLeft) {
      const TLocalAddress local = LocalAddress(s.Target->Number, false);
      answer = Try(AF_UNIX, local.Raw(), local.Length, s.Deadline);
    }
  } else if (!s.Target->Local) {
    answer = TryTcp(*s.Target, s.Deadline);
  }
  s.Answer = answer.value_or(TServerAnswer::Unknown);
  return *s.Answer;
}

const std::vector<std::uint32_t>& TServerProbe::Atoms() const { return State_->Atoms; }

}  // namespace vespra::display
