/*
 * Relays X clients' TCP connections to a local X server while counting what they send, and holds
 * display addresses that accept a connection but stay mute. The proxy's constructor opens the
 * listener and a wake pipe before it starts the thread, which alone owns the forwarded
 * connections; the atomic byte count is what it shares with callers while it runs. The silent
 * server has no thread: a listening socket is enough for the kernel to complete connections.
 */
#include "XWire.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>

namespace vespra::test {
namespace {

constexpr int kTcpPortBase = 6000;

// A TCP listener on 127.0.0.1 at the port of the first free display number from `first`.
int ListenTcp(int first, int& number) {
  // The callers start at 300 and 700, so they search ports 6300 to 6699 and 6700 to 7099 and don't
  // compete with each other. On success number holds the display that was bound.
  for (number = first; number < first + 400; ++number) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(kTcpPortBase + number));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 16) == 0)
      return fd;
    close(fd);
  }
  return -1;
}

sockaddr_un AbstractAddress(const std::string& path, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, path.data(), path.size());
  // An abstract name starts with a zero byte and is delimited by this length, not by a terminator.
  // For "/tmp/.X11-unix/X99" that is the family field, one zero and 18 characters; counting more
  // would name a different socket.
  length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  return address;
}

std::string SocketPath(int number) { return "/tmp/.X11-unix/X" + std::to_string(number); }

}  // namespace

TXProxy::TXProxy(const std::string& serverName) {
  ServerPath_ = SocketPath(std::stoi(serverName.substr(1)));
  int number = 0;
  Listener_ = ListenTcp(300, number);
  if (Listener_ < 0) return;
  Name_ = "127.0.0.1:" + std::to_string(number);
  int wake[2];
  if (pipe2(wake, O_CLOEXEC) != 0) {
    close(Listener_);
    Listener_ = -1;
    return;
  }
  WakeRead_ = wake[0];
  WakeWrite_ = wake[1];
  Thread_ = std::thread([this] { Run(); });
}

TXProxy::~TXProxy() {
  // The thread polls these descriptors, so it must be woken and joined before they are closed.
  // After a failed construction there is no thread to join.
  if (Thread_.joinable()) {
    (void)!write(WakeWrite_, "x", 1);
    Thread_.join();
  }
  for (int fd : {Listener_, WakeRead_, WakeWrite_})
    if (fd >= 0) close(fd);
}

void TXProxy::Run() {
  std::map<int, int> peer;         // each end of a forwarded connection and the other end
  std::map<int, bool> fromClient;  // whether bytes read on this end come from the client
  // Either end may be passed; both are closed and forgotten together, so peer never maps to a
  // closed descriptor.
  auto drop = [&](int fd) {
    const int other = peer[fd];
    for (int end : {fd, other}) {
      close(end);
      peer.erase(end);
      fromClient.erase(end);
    }
  };
  while (true) {
    std::vector<pollfd> fds = {{WakeRead_, POLLIN, 0}, {Listener_, POLLIN, 0}};
    for (const auto& [fd, other] : peer) fds.push_back({fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      const int client = accept4(Listener_, nullptr, nullptr, SOCK_CLOEXEC);
      const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      socklen_t length = 0;
      const sockaddr_un address = AbstractAddress(ServerPath_, length);
      if (client >= 0 && server >= 0 &&
          connect(server, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        peer[client] = server;
        peer[server] = client;
        fromClient[client] = true;
        fromClient[server] = false;
      } else {
        if (client >= 0) close(client);
        if (server >= 0) close(server);
      }
    }
    for (std::size_t i = 2; i < fds.size(); ++i) {
      // An earlier entry in this pass may have dropped this one as its other end. Hangups and
      // errors also set revents, and the read below then reports them.
      if (!fds[i].revents || !peer.count(fds[i].fd)) continue;
      char chunk[65536];
      const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
      if (n <= 0) {
        drop(fds[i].fd);
        continue;
      }
      // Counted before forwarding, so the count already includes a request by the time its reply
      // can arrive.
      if (fromClient[fds[i].fd]) ClientBytes_ += std::uint64_t(n);
      const int to = peer[fds[i].fd];
      for (ssize_t sent = 0; sent < n;) {
        const ssize_t k = write(to, chunk + sent, std::size_t(n - sent));
        if (k <= 0) break;
        sent += k;
      }
    }
  }
  while (!peer.empty()) drop(peer.begin()->first);
}

TSilentServer::TSilentServer(TSocketKind kind) {
  if (kind == TSocketKind::Tcp) {
    int number = 0;
    Socket_ = ListenTcp(700, number);
    if (Socket_ >= 0) Name_ = "127.0.0.1:" + std::to_string(number);
    return;
  }
  // A local display number: its lock file first, as X servers take one, then the abstract
  // socket where clients look first.
  for (int number = 700; number < 1100; ++number) {
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    // O_EXCL makes an existing lock file fail the open, so a number claimed by another server is
    // passed over.
    const int lockFd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
    if (lockFd < 0) continue;
    char pid[16];
    const int n = std::snprintf(pid, sizeof pid, "%10d\n", int(getpid()));
    (void)!write(lockFd, pid, std::size_t(n));
    close(lockFd);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t length = 0;
    const sockaddr_un address = AbstractAddress(SocketPath(number), length);
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
        listen(fd, 16) == 0) {
      Socket_ = fd;
      LockFile_ = lock;
      Name_ = ":" + std::to_string(number);
      return;
    }
    if (fd >= 0) close(fd);
    // The socket name was taken, so the lock goes back before the next number is tried.
    unlink(lock.c_str());
  }
}

TSilentServer::~TSilentServer() {
  // The socket closes before the lock goes, so whoever takes the lock next finds the name free.
  if (Socket_ >= 0) close(Socket_);
  if (!LockFile_.empty()) unlink(LockFile_.c_str());
}

}  // namespace vespra::test
