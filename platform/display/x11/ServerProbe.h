#pragma once
// A bounded look at an X server before Xlib connects to it. Xlib's XOpenDisplay waits without
// limit for the server's answer to the connection set-up, so a server (or anything listening in
// its place) that accepts and never answers would hold the caller for ever. The probe makes the
// same connection on a socket of its own, sends a set-up request and waits a bounded time for the
// first byte of any answer (accepted, refused, or asking for authentication). A connection that
// was answered is closed when the caller says, one that was not at once.
// It is started before Xlib is loaded and waited for afterwards, so that the server answers while
// the libraries load: on a local server the probe then costs no waiting of its own.
//
// The probe can also intern atoms: their requests follow the set-up request in the same write, so
// that their replies come with its answer and Xlib's connection need not ask for them. Atoms are
// the server's, whichever connection interned them. When the server refuses the probe (it asks
// for authorisation Xlib would give) or answers anything unexpected, there are no atoms and Xlib
// interns them as before.
//
// Its limits: Xlib then connects again and that connection is not bounded, so a server that
// answers the probe and then stops answering still holds the caller; a host name is looked up by
// the system's resolver, with the resolver's own time limits; and display names of forms the probe
// does not know (DECnet's "host::0", for one) are left to Xlib unprobed.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vespra::display {

enum class TServerAnswer {
  Answered,  // some answer came within the limit
  Silent,    // connected (or trying to) and nothing came within the limit
  Unknown,   // not reachable by the probe, or a name it does not read: Xlib decides
};

class TServerProbe {
 public:
  // Connects to the server's local socket and sends the set-up request where neither waits; a
  // server reached over the network is left to Wait. The limit counts from here.
  // `atomNames` are interned on the probe's connection when the server accepts it.
  TServerProbe(const std::string& displayName, int limitMs, std::span<const char* const> atomNames = {});
  ~TServerProbe();
  TServerProbe(const TServerProbe&) = delete;
  TServerProbe& operator=(const TServerProbe&) = delete;

  // The answer, waiting for it at most until the limit. A connection the server answered stays
  // open until Close or the probe's end, so that the caller can leave the server's work of
  // ending it until after its own first picture; any other is closed now.
  TServerAnswer Wait();
  // Ends the probe's connection, if it is still open.
  void Close();
  // After Wait: the atoms of the names given, in their order, or nothing when the server did not
  // give every one of them.
  const std::vector<std::uint32_t>& Atoms() const;

 private:
  struct TState;
  std::unique_ptr<TState> State_;
};

}  // namespace vespra::display
