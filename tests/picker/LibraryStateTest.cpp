// The phases of the library's state as the entries move them: what each entry tells its caller
// to do, in the orders that hosts make them (a stop during the load or a call, a call during the
// load or the unload, a start that takes a stop back, a fork during a call).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "picker/LibraryState.h"

namespace vespra::test {
namespace {

using picker::TBuilt;
using picker::TLibraryPhase;
using picker::TLibraryState;
using picker::TLibraryTask;

enum class TEntry { BeginStart, EndStartBuilt, EndStartFailed, BeginCall, EndCallHolding, EndCallEmpty, BeginStop, EndStop };

struct TStep {
  TEntry Entry;
  TLibraryTask Task;  // what the entry answers (EndStop answers nothing)
};

struct TPhaseCase {
  const char* Name;
  std::vector<TStep> Steps;
  TLibraryPhase Final;
};

void PrintTo(const TPhaseCase& c, std::ostream* os) { *os << c.Name; }

TLibraryTask Make(TLibraryState& state, TEntry entry) {
  switch (entry) {
    case TEntry::BeginStart: return state.BeginStart();
    case TEntry::EndStartBuilt: return state.EndStart(TBuilt::Yes);
    case TEntry::EndStartFailed: return state.EndStart(TBuilt::No);
    case TEntry::BeginCall: return state.BeginCall();
    case TEntry::EndCallHolding: return state.EndCall(TBuilt::Yes);
    case TEntry::EndCallEmpty: return state.EndCall(TBuilt::No);
    case TEntry::BeginStop: return state.BeginStop();
    case TEntry::EndStop: state.EndStop(); return TLibraryTask::Nothing;
  }
  return TLibraryTask::Nothing;
}

class LibraryPhases : public ::testing::TestWithParam<TPhaseCase> {};

TEST_P(LibraryPhases, MoveAsTheTableSays) {
  TLibraryState state;
  int i = 0;
  for (const TStep& step : GetParam().Steps) {
    EXPECT_EQ(Make(state, step.Entry), step.Task) << "step " << i;
    ++i;
  }
  EXPECT_EQ(state.Phase(), GetParam().Final);
  EXPECT_FALSE(state.StopPending());
}

using E = TEntry;
using T = TLibraryTask;
using P = TLibraryPhase;

INSTANTIATE_TEST_SUITE_P(
    Table, LibraryPhases,
    ::testing::Values(
        TPhaseCase{"LoadCallUnload",
                   {{E::BeginStart, T::Build}, {E::EndStartBuilt, T::Nothing}, {E::BeginCall, T::Run},
                    {E::EndCallHolding, T::Nothing}, {E::BeginStop, T::Destroy}, {E::EndStop, T::Nothing}},
                   P::Stopped},
        // During the load a call is refused at once, and a stop waits for the load's end.
        TPhaseCase{"CallAndStopDuringTheLoad",
                   {{E::BeginStart, T::Build}, {E::BeginCall, T::Refuse}, {E::BeginStop, T::Nothing},
                    {E::BeginStop, T::Nothing}, {E::EndStartBuilt, T::Destroy}, {E::BeginCall, T::Refuse},
                    {E::EndStop, T::Nothing}},
                   P::Stopped},
        TPhaseCase{"StopDuringALoadThatFailed",
                   {{E::BeginStart, T::Build}, {E::BeginStop, T::Nothing}, {E::EndStartFailed, T::Nothing}},
                   P::Stopped},
        // A call after a stop (or a failed load) builds the state itself.
        TPhaseCase{"CallWhileStopped",
                   {{E::BeginCall, T::Run}, {E::BeginCall, T::Refuse}, {E::BeginStart, T::Nothing},
                    {E::EndCallHolding, T::Nothing}},
                   P::Started},
        TPhaseCase{"CallWhoseBuildFailed",
                   {{E::BeginCall, T::Run}, {E::EndCallEmpty, T::Nothing}, {E::BeginStop, T::Nothing}},
                   P::Stopped},
        // WEP during a call waits for it; a start asked for meanwhile takes the stop back.
        TPhaseCase{"StopDuringACall",
                   {{E::BeginStart, T::Build}, {E::EndStartBuilt, T::Nothing}, {E::BeginCall, T::Run},
                    {E::BeginStop, T::Nothing}, {E::EndCallHolding, T::Destroy}, {E::EndStop, T::Nothing}},
                   P::Stopped},
        TPhaseCase{"StartTakesAPendingStopBack",
                   {{E::BeginCall, T::Run}, {E::BeginStop, T::Nothing}, {E::BeginStart, T::Nothing},
                    {E::EndCallHolding, T::Nothing}},
                   P::Started},
        TPhaseCase{"CallAndStopDuringTheUnload",
                   {{E::BeginCall, T::Run}, {E::EndCallHolding, T::Nothing}, {E::BeginStop, T::Destroy},
                    {E::BeginCall, T::Refuse}, {E::BeginStop, T::Nothing}, {E::EndStop, T::Nothing},
                    {E::BeginCall, T::Run}, {E::EndCallHolding, T::Nothing}},
                   P::Started}),
    [](const auto& info) { return std::string(info.param.Name); });

// A fork copies only the forking thread: a phase owned by another thread is let go of in the
// child; one owned by the forking thread (a call that forks from inside itself) goes on.
TEST(LibraryPhasesAfterFork, OnlyTheForkingThreadsOwnWorkGoesOn) {
  TLibraryState state;
  ASSERT_EQ(state.BeginCall(), TLibraryTask::Run);
  EXPECT_FALSE(state.ForgetAfterFork());  // this thread owns the call
  EXPECT_EQ(state.Phase(), TLibraryPhase::InCall);
  ASSERT_EQ(state.EndCall(TBuilt::Yes), TLibraryTask::Nothing);

  std::thread([&] { ASSERT_EQ(state.BeginCall(), TLibraryTask::Run); }).join();
  ASSERT_EQ(state.BeginStop(), TLibraryTask::Nothing);  // pending
  EXPECT_TRUE(state.ForgetAfterFork());  // another thread's call: not in the child
  EXPECT_EQ(state.Phase(), TLibraryPhase::Stopped);
  EXPECT_FALSE(state.StopPending());
  EXPECT_EQ(state.BeginCall(), TLibraryTask::Run);

  TLibraryState idle;
  idle.BeginStart();
  idle.EndStart(TBuilt::Yes);
  EXPECT_FALSE(idle.ForgetAfterFork());  // an idle state is whole, and stays
  EXPECT_EQ(idle.Phase(), TLibraryPhase::Started);
}

}  // namespace
}  // namespace vespra::test
