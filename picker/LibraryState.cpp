/*
 * Arbitrates who may build, use or destroy the state, without touching that state itself.
 * BeginStart, BeginCall, BeginStop, EndStart and EndCall load the word, choose the next one from
 * its phase and pending bit, and swap it in, deciding afresh when the swap fails. A caller told to
 * Build, Run or Destroy must report back through EndStart, EndCall or EndStop, or the phase stays
 * busy. EndStart and EndCall may themselves answer Destroy, and then EndStop is still owed.
 */
#include "picker/LibraryState.h"

#include "picker/ForkHandler.h"

namespace vespra::picker {
namespace {

// The word: the phase in the low bits, and a bit for a pending stop.
constexpr std::uint8_t kPhaseBits = 0x07;
constexpr std::uint8_t kPendingBit = 0x08;

TLibraryPhase PhaseOf(std::uint8_t word) { return TLibraryPhase(word & kPhaseBits); }
bool PendingIn(std::uint8_t word) { return (word & kPendingBit) != 0; }
// InCall with a stop pending is 3 | 8 = 11; masking 11 with 7 gives 3 back.
std::uint8_t WordOf(TLibraryPhase phase, bool pending) {
  return std::uint8_t(std::uint8_t(phase) | (pending ? kPendingBit : 0));
}

bool Busy(TLibraryPhase phase) {
  return phase == TLibraryPhase::Starting || phase == TLibraryPhase::InCall ||
         phase == TLibraryPhase::Stopping;
}

// A signal handler may make an entry; only what never takes a lock will do.
static_assert(std::atomic<std::uint8_t>::is_always_lock_free);
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);

}  // namespace

// A failed exchange loads the current value into `word`, so callers loop without reading Word_
// again. The weak form may also fail when nothing changed, so a single false must not be taken as
// a refusal.
bool TLibraryState::Move(std::uint8_t& word, TLibraryPhase to, bool pending) {
  return Word_.compare_exchange_weak(word, WordOf(to, pending), std::memory_order_acq_rel,
                                     std::memory_order_acquire);
}

void TLibraryState::Own() { Owner_.store(ThisThread(), std::memory_order_release); }
// Runs before the word leaves a busy phase: after that another thread may already have recorded
// itself, and a late clear would erase its mark.
void TLibraryState::Disown() { Owner_.store(0, std::memory_order_release); }

TLibraryTask TLibraryState::BeginStart() {
  std::uint8_t word = Word_.load(std::memory_order_acquire);
  for (;;) {
    const TLibraryPhase phase = PhaseOf(word);
    if (phase == TLibraryPhase::Stopped) {
      if (!Move(word, TLibraryPhase::Starting, false)) continue;
      Own();
      return TLibraryTask::Build;
    }
    // Busy with a stop to come: the start asked for now takes it back.
    if ((phase == TLibraryPhase::Starting || phase == TLibraryPhase::InCall) && PendingIn(word)) {
      if (!Move(word, phase, false)) continue;
    }
    return TLibraryTask::Nothing;
  }
}

TLibraryTask TLibraryState::EndStart(TBuilt built) {
  std::uint8_t word = Word_.load(std::memory_order_acquire);
  for (;;) {
    // A stop pending on a failed build is simply dropped, as there is nothing to destroy: word 9
    // (Starting, pending) becomes 4 (Stopping) with a state and 0 (Stopped) without.
    if (built == TBuilt::Yes && PendingIn(word)) {
      if (Move(word, TLibraryPhase::Stopping, false)) return TLibraryTask::Destroy;
      continue;
    }
    Disown();
    // A stop that lands after the test above changes the word, so this swap fails and the next
    // round sees the pending bit.
    if (Move(word, built == TBuilt::Yes ? TLibraryPhase::Started : TLibraryPhase::Stopped, false))
      return TLibraryTask::Nothing;
  }
}

TLibraryTask TLibraryState::BeginCall() {
  std::uint8_t word = Word_.load(std::memory_order_acquire);
  for (;;) {
    const TLibraryPhase phase = PhaseOf(word);
    if (phase != TLibraryPhase::Stopped && phase != TLibraryPhase::Started)
      return TLibraryTask::Refuse;
    // Neither Stopped nor Started carries a pending bit, so clearing it here loses no stop.
    if (!Move(word, TLibraryPhase::InCall, false)) continue;
    Own();
    return TLibraryTask::Run;
  }
}

TLibraryTask TLibraryState::EndCall(TBuilt holding) {
  std::uint8_t word = Word_.load(std::memory_order_acquire);
  for (;;) {
    if (holding == TBuilt::Yes && PendingIn(word)) {
      if (Move(word, TLibraryPhase::Stopping, false)) return TLibraryTask::Destroy;
      continue;
    }
    Disown();
    if (Move(word, holding == TBuilt::Yes ? TLibraryPhase::Started : TLibraryPhase::Stopped,
             false))
      return TLibraryTask::Nothing;
  }
}

TLibraryTask TLibraryState::BeginStop() {
  std::uint8_t word = Word_.load(std::memory_order_acquire);
  for (;;) {
    const TLibraryPhase phase = PhaseOf(word);
    if (phase == TLibraryPhase::Started) {
      if (!Move(word, TLibraryPhase::Stopping, false)) continue;
      Own();
      return TLibraryTask::Destroy;
    }
    // Busy: the owner stops when it is done.
    if ((phase == TLibraryPhase::Starting || phase == TLibraryPhase::InCall) && !PendingIn(word)) {
      if (!Move(word, phase, true)) continue;
    }
    return TLibraryTask::Nothing;
  }
}

void TLibraryState::EndStop() {
  Disown();
  // A plain store is enough, since no Begin entry changes the word while it says Stopping.
  Word_.store(WordOf(TLibraryPhase::Stopped, false), std::memory_order_release);
}

bool TLibraryState::ForgetAfterFork() {
  const TLibraryPhase phase = PhaseOf(Word_.load(std::memory_order_acquire));
  if (!Busy(phase) || Owner_.load(std::memory_order_acquire) == ThisThread())
    return false;
  Disown();
  // No swap is needed: the forking thread is the only one in the child.
  Word_.store(WordOf(TLibraryPhase::Stopped, false), std::memory_order_release);
  return true;
}

TLibraryPhase TLibraryState::Phase() const { return PhaseOf(Word_.load(std::memory_order_acquire)); }

bool TLibraryState::StopPending() const { return PendingIn(Word_.load(std::memory_order_acquire)); }

}  // namespace vespra::picker
