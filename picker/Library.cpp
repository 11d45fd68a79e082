#include "picker/Library.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>

#include "editions/Edition.h"
#include "picker/BuildApplication.h"
#include "picker/ForkHandler.h"
#include "picker/LibraryState.h"
#include "picker/PickRequest.h"
#include "picker/TForm1.h"
#include "picker/datetext/DateSettings.h"
#include "picker/datetext/DateTime.h"
#include "platform/vcl/Errors.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TScopedForm.h"
#include "platform/vcl/TServices.h"
#include "platform/win/SystemServices.h"

namespace vespra::picker {
namespace {

// What the load wires up: the real services, the one PickRequest, and the application object
// that uses them. The members are made in this order and go in the reverse one.
struct TLoadedState {
  win::TSystemServices System = win::OpenSystemServices(editions::CurrentEdition().Strings);
  vcl::TServices Services{*System.Strings, datetext::LoadDateSettings(*System.Profile, *System.Strings),
                          *System.Clock, *System.Machine};
  TPickRequest Request;
  std::unique_ptr<vcl::TApplication> App = BuildApplication(editions::CurrentEdition(), Services);
  TLoadedState* Forgotten = nullptr;  // the state a forked child let go of before this one
};

// Who may use State right now (LibraryState.h). Only the owner of a busy phase reads or writes
// State, so it needs no lock of its own. Constant-initialised: the load may run first.
constinit TLibraryState Phase;
// Null while the library is stopped. A plain pointer rather than a static std::unique_ptr: at
// process exit static objects are destroyed in an order of their own, and the state must not go
// then, while the objects it uses may already be gone (see Exports.cpp).
TLoadedState* State = nullptr;
// States a forked child let go of; kept reachable so that they are not taken for leaks.
TLoadedState* Forgotten = nullptr;

void WriteReason(const std::string& what) { std::fprintf(stderr, "vespra: %s\n", what.c_str()); }

// A refusal is said with write(2) and a fixed text: it may come from a signal handler, where
// neither stdio nor the allocator may be used.
void SayRefused(std::string_view line) {
  while (!line.empty()) {
    const ssize_t n = write(STDERR_FILENO, line.data(), line.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    line.remove_prefix(std::size_t(n));
  }
}

TCallOutcome Refuse(std::string_view line) {
  SayRefused(line);
  ReportCallOutcome(TCallOutcome::Refused);
  return TCallOutcome::Refused;
}

// What a call refused while the library is busy is told, by what keeps the library busy.
std::string_view BusyLine(TLibraryPhase phase) {
  switch (phase) {
    case TLibraryPhase::Starting: return "vespra: CALEND refused: the library is still loading\n";
    case TLibraryPhase::Stopping: return "vespra: CALEND refused: the library is being unloaded\n";
    default: return "vespra: CALEND refused: another call is in progress\n";
  }
}

// Builds the library state; null, with the reason, when it cannot.
TLoadedState* Build(std::string& reason) {
  try {
    return std::make_unique<TLoadedState>().release();
  } catch (const std::exception& e) {
    reason = e.what();
  }
  return nullptr;
}

void Destroy() {
  std::unique_ptr<TLoadedState> state(std::exchange(State, nullptr));
  state.reset();
  Phase.EndStop();
}

// In the child of a fork made while another thread was inside the library (a call, the load or
// the unload): that thread is not in the child, so its work never ends there. The child lets go
// of the state without touching it, since the state may be half built or half destroyed, and a
// dialog's state holds the parent's display connection, which the child shares: anything sent on
// it from here would corrupt the parent's conversation with its X server. The child's own calls
// then start afresh, with a display of their own.
void ForgetParentsCall() {
  if (!Phase.ForgetAfterFork()) return;
  vcl::Application = nullptr;
  if (!State) return;
  State->Forgotten = Forgotten;
  Forgotten = std::exchange(State, nullptr);
}

struct TForkRule {
  TForkRule() { CallInEveryForkedChild(ForgetParentsCall); }
} ForkRule;

// Why the dialog cannot show today's date, or an empty text: a clock outside the calendar's
// years gives no today, so there is no grid to start on and no Today button to offer.
std::string ClockProblem(const win::IClock& clock) {
  const win::TLocalDate today = clock.LocalDate();
  if (datetext::TryEncodeDateValue(today.Year, today.Month, today.Day)) return {};
  return "the clock's date is outside years 1 to 9999";
}

// Runs the dialog for the stored request; the library is started and the call is ours.
TCallOutcome RunDialog(std::string& reason) {
  try {
    if (reason = ClockProblem(*State->System.Clock); !reason.empty()) {
      WriteReason("cannot show the date picker: " + reason);
      return TCallOutcome::NoDisplay;
    }
    // The dialog is owned by the application object, as every form is, and destroyed as soon as
    // its run has ended, so that each call costs the same and nothing of it carries over.
    vcl::TScopedForm<TForm1> form(*State->App, State->Request);
    form->ShowModal();
    return form->BufferWritten() ? TCallOutcome::Closed : TCallOutcome::Quit;
  } catch (const vcl::EDisplayError& e) {
    reason = e.Message();
    WriteReason("cannot show the date picker: " + reason);
    return TCallOutcome::NoDisplay;
  } catch (const std::exception& e) {
    WriteReason(std::string("the date picker failed: ") + e.what());
  } catch (...) {
    // Nothing of ours throws anything else; whatever did must still end the call, not the host.
    WriteReason("the date picker failed");
  }
  return TCallOutcome::Quit;
}

}  // namespace

void StartLibrary() {
  if (Phase.BeginStart() != TLibraryTask::Build) return;
  // Built with no lock held: a call made meanwhile is refused at once rather than kept waiting.
  std::string reason;
  State = Build(reason);
  // A library that could not start refuses nothing: each call tries the start again.
  if (!State) WriteReason("the library could not start: " + reason);
  if (Phase.EndStart(State ? TBuilt::Yes : TBuilt::No) == TLibraryTask::Destroy) Destroy();
}

void StopLibrary() {
  if (Phase.BeginStop() == TLibraryTask::Destroy) Destroy();
}

bool LibraryStarted() {
  const TLibraryPhase phase = Phase.Phase();
  return phase == TLibraryPhase::Started || phase == TLibraryPhase::InCall;
}

TCallOutcome PickDate(char* dateText, std::uint16_t weekStart, std::uint16_t autoClose) {
  // A refusal is the host's mistake; say so once, the way a library warns of a bad argument.
  if (!dateText) return Refuse("vespra: CALEND refused: the date buffer is null\n");
  if (Phase.BeginCall() == TLibraryTask::Refuse) return Refuse(BusyLine(Phase.Phase()));
  TCallOutcome outcome = TCallOutcome::Quit;
  std::string reason;
  if (!State) State = Build(reason);
  if (State) {
    State->Request = {dateText, weekStart, autoClose};
    outcome = RunDialog(reason);
  } else {
    WriteReason("the library could not start: " + reason);
  }
  // Said while the call still owns the state, so that no later call can report before it.
  ReportCallOutcome(outcome, reason);
  if (Phase.EndCall(State ? TBuilt::Yes : TBuilt::No) == TLibraryTask::Destroy) Destroy();
  return outcome;
}

}  // namespace vespra::picker
