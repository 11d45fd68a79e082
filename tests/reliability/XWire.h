#pragma once
// Stand-ins on the wire between a program and its X server: a proxy that counts what the program
// sends, and a server that accepts connections and never answers. Both take a display number of
// their own, on TCP for the proxy and on either kind of socket for the silent server.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vespra::test {

// Forwards every connection made to it to a running Xvfb and counts the bytes the clients send.
class TXProxy {
 public:
  // `serverName` is the Xvfb's display name (":N"); the proxy listens on 127.0.0.1.
  explicit TXProxy(const std::string& serverName);
  ~TXProxy();
  TXProxy(const TXProxy&) = delete;
  TXProxy& operator=(const TXProxy&) = delete;

  bool Running() const { return Listener_ >= 0; }
  // The display name a client uses to go through the proxy.
  const std::string& Name() const { return Name_; }
  // Bytes sent by the clients to the server so far.
  std::uint64_t ClientBytes() const { return ClientBytes_.load(); }

 private:
  void Run();

  std::string ServerPath_;
  std::string Name_;
  int Listener_ = -1;
  int WakeRead_ = -1, WakeWrite_ = -1;
  std::atomic<std::uint64_t> ClientBytes_ = 0;
  std::thread Thread_;
};

enum class TSocketKind { Local, Tcp };

// A listening socket where an X server would be: the system accepts connections into its
// backlog, and nothing ever answers them.
class TSilentServer {
 public:
  explicit TSilentServer(TSocketKind kind);
  ~TSilentServer();
  TSilentServer(const TSilentServer&) = delete;
  TSilentServer& operator=(const TSilentServer&) = delete;

  bool Running() const { return Socket_ >= 0; }
  const std::string& Name() const { return Name_; }

 private:
  int Socket_ = -1;
  std::string Name_;
  std::string LockFile_;  // held for a local display number, so that no Xvfb takes it meanwhile
};

}  // namespace vespra::test
