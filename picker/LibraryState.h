#pragma once
// Who may use the library's state right now, as one atomic word that every entry changes with a
// compare-and-swap. No lock is held while the settings load or while a dialog runs, so an entry
// never waits for either: a call made meanwhile, from another thread or from a signal handler on
// the busy thread itself, is refused at once. Every entry is async-signal-safe.
//
//   phase      what it means                      a call      a stop            the owner, when done
//   Stopped    no state                           -> InCall   nothing           -
//   Starting   the load builds the state          refused     pending           -> Started, or Stopping
//   Started    the state is there, idle           -> InCall   -> Stopping       -
//   InCall     a call owns the state (it builds   refused     pending           -> Started, or Stopping
//              it first when there is none)
//   Stopping   one thread destroys the state      refused     nothing           -> Stopped
//
// "pending" is a stop asked for while the state is busy; the owner carries it out when it is done
// (WEP during a call waits for the call). A start asked for meanwhile takes a pending stop back.
// The thread that owns a busy phase is recorded, so that a child forked from another thread can
// tell that the owner did not come with it.
#include <atomic>
#include <cstdint>

namespace vespra::picker {

enum class TLibraryPhase : std::uint8_t { Stopped, Starting, Started, InCall, Stopping };

// What an entry tells its caller to do next.
enum class TLibraryTask : std::uint8_t {
  Nothing,  // nothing (more) to do
  Build,    // build the state, then report with EndStart
  Run,      // the call owns the state: build it if there is none, run, then EndCall
  Destroy,  // destroy the state, then EndStop
  Refuse,   // the state is busy: refuse the call
};

// Whether the owner of a busy phase ends up holding a state.
enum class TBuilt : std::uint8_t { No, Yes };

class TLibraryState {
 public:
  // The load: Build when the library is stopped; else Nothing (and a pending stop is taken back).
  TLibraryTask BeginStart();
  // The load's build is done: Destroy when a stop came meanwhile, else Nothing.
  TLibraryTask EndStart(TBuilt built);
  // A call: Run, or Refuse while the state is busy.
  TLibraryTask BeginCall();
  // The call is done, holding a state or not: Destroy when a stop came meanwhile, else Nothing.
  TLibraryTask EndCall(TBuilt holding);
  // WEP or the unload: Destroy when the state is idle; else Nothing (pending while busy).
  TLibraryTask BeginStop();
  void EndStop();

  // In a child just forked: true when a phase was busy with an owner that was not the forking
  // thread, and so is not in the child. The phase is then Stopped: the caller must let go of the
  // state without touching it (it may be half built, in a dialog, or half destroyed).
  bool ForgetAfterFork();

  TLibraryPhase Phase() const;
  bool StopPending() const;

 private:
  // Moves from `from` (with its pending stop) to `to`, setting or clearing the pending stop;
  // false when the word was not `from`.
  bool Move(std::uint8_t& word, TLibraryPhase to, bool pending);
  void Own();
  void Disown();

  // Both start as constants: the library's load may run before the dynamic initialisation of
  // the library's own objects.
  std::atomic<std::uint8_t> Word_{0};
  std::atomic<std::uintptr_t> Owner_{0};  // ThisThread() of the busy phase's owner, or 0
};

}  // namespace vespra::picker
