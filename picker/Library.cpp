#include "picker/Library.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "editions/Edition.h"
#include "picker/BuildApplication.h"
#include "picker/PickRequest.h"
#include "picker/TForm1.h"
#include "picker/datetext/DateSettings.h"
#include "platform/vcl/Errors.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TScopedForm.h"
#include "platform/vcl/TServices.h"
#include "platform/win/Clock.h"
#include "platform/win/Profile.h"
#include "platform/win/StringTable.h"
#include "platform/win/LinuxSystemInfo.h"

namespace vespra::picker {
namespace {

// What the load wires up: the real services, the one PickRequest, and the application object
// that uses them. The members are made in this order and go in the reverse one.
struct TLoadedState {
  win::TStringTable Strings{editions::CurrentEdition().Strings};
  win::TSystemClock Clock;
  win::TLinuxSystemInfo Machine;
  vcl::TServices Services{Strings, datetext::LoadDateSettings(win::LoadUserProfile(), Strings),
                          Clock, Machine};
  TPickRequest Request;
  std::unique_ptr<vcl::TApplication> App = BuildApplication(editions::CurrentEdition(), Services);
};

std::mutex StateMutex;
// Null while the library is stopped. A plain pointer rather than a static std::unique_ptr: at
// process exit static objects are destroyed in an order of their own, and the state must not go
// then, while the objects it uses may already be gone (see Exports.cpp).
TLoadedState* State = nullptr;
bool InCall = false;
bool StopPending = false;

void WriteReason(const std::string& what) { std::fprintf(stderr, "vespra: %s\n", what.c_str()); }

// Starts the library state unless it is there; false, with the reason, when it cannot start.
bool StartLocked(std::string& reason) {
  if (State) return true;
  try {
    State = std::make_unique<TLoadedState>().release();
    return true;
  } catch (const std::exception& e) {
    reason = e.what();
  }
  return false;
}

void StopLocked() {
  std::unique_ptr<TLoadedState> state(State);
  State = nullptr;
}

// Runs the dialog for the stored request; the library is started and the call is ours.
TCallOutcome RunDialog(std::string& reason) {
  try {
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
  std::lock_guard lock(StateMutex);
  StopPending = false;
  // A library that could not start refuses nothing: each call tries the start again.
  if (std::string reason; !StartLocked(reason))
    WriteReason("the library could not start: " + reason);
}

void StopLibrary() {
  std::lock_guard lock(StateMutex);
  if (InCall) {
    StopPending = true;
    return;
  }
  StopLocked();
}

bool LibraryStarted() {
  std::lock_guard lock(StateMutex);
  return State != nullptr;
}

TCallOutcome PickDate(char* dateText, std::uint16_t weekStart, std::uint16_t autoClose) {
  TCallOutcome outcome = TCallOutcome::Refused;
  std::string reason;
  bool ours = false, started = false;
  if (dateText) {
    std::lock_guard lock(StateMutex);
    if (!InCall) {
      InCall = ours = true;
      started = StartLocked(reason);
    }
  }
  // A refusal is the host's mistake; say so once, the way a library warns of a bad argument.
  if (!dateText)
    WriteReason("CALEND refused: the date buffer is null");
  else if (!ours)
    WriteReason("CALEND refused: another call is in progress");
  if (ours) {
    if (started) {
      State->Request = {dateText, weekStart, autoClose};
      outcome = RunDialog(reason);
    } else {
      WriteReason("the library could not start: " + reason);
      outcome = TCallOutcome::Quit;
    }
    std::lock_guard lock(StateMutex);
    InCall = false;
    if (StopPending) {
      StopPending = false;
      StopLocked();
    }
  }
  ReportCallOutcome(outcome, reason);
  return outcome;
}

}  // namespace vespra::picker
