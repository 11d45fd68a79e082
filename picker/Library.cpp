#include "picker/Library.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "about/AboutSystemInfo.h"
#include "editions/Edition.h"
#include "picker/PickRequest.h"
#include "picker/TForm1.h"
#include "picker/datetext/DateSettings.h"
#include "picker/datetext/DateText.h"
#include "platform/vcl/Errors.h"
#include "platform/vcl/TApplication.h"
#include "platform/win/Clock.h"
#include "platform/win/Profile.h"
#include "platform/win/StringTable.h"
#include "platform/win/SystemInfo.h"

namespace vespra::picker {
namespace {

// What the load wires up: the real seams and the application object that uses them.
struct TLoadedState {
  win::TStringTable Strings{editions::CurrentEdition().Strings};
  win::TLinuxSystemInfo SystemInfo;
  std::unique_ptr<vcl::TApplication> App;
};

// The machine's clock outlives every load: the installed date settings keep pointing at it, and
// nothing has to be put back at unload, when other static objects may already be gone. It is a
// static object rather than a heap one so that unloading the library gives its memory back (a
// host that loads and unloads must not lose a block each time); it holds no state, so its end
// with the library's other statics costs nothing.
const win::IClock& MachineClock() {
  static const win::TSystemClock clock;
  return clock;
}

std::mutex StateMutex;
TLoadedState* State = nullptr;  // owned; null while unloaded
bool InCall = false;
bool UnloadPending = false;

void LoadLocked() {
  if (State) return;
  auto state = std::make_unique<TLoadedState>();
  datetext::InstallDateSettings(datetext::LoadDateSettings(win::LoadUserProfile(), state->Strings), &MachineClock());
  state->App = std::make_unique<vcl::TApplication>(&state->Strings);
  state->App->SetShowHint(true);
  state->App->AddResources(editions::CurrentEdition().Resources);
  state->App->AddResources(editions::CommonResources());
  state->App->SetIcon(state->App->LoadPicture("MAINICON"));
  // Installed last, once nothing can fail any more, so that a failed load leaves nothing
  // pointing into the state it drops.
  about::SetAboutSystemInfo(&state->SystemInfo);
  PickRequest() = {};
  State = state.release();
}

void UnloadLocked() {
  if (!State) return;
  std::unique_ptr<TLoadedState> state(State);
  State = nullptr;
  about::SetAboutSystemInfo(nullptr);
  state->App.reset();
}

void WriteReason(const std::string& what) {
  std::fprintf(stderr, "vespra: %s\n", what.c_str());
}

// Runs the dialog for the stored request; the library is loaded and the call is ours.
TCallOutcome RunDialog(std::string& reason) {
  vcl::TApplication* app = vcl::Application;
  if (!app) {
    reason = "the library could not start";
    WriteReason(reason);
    return TCallOutcome::Quit;
  }
  // The dialog is owned by the application object, as every form is, and destroyed as soon as
  // its run has ended, so that each call costs the same and nothing of it carries over.
  TForm1* form = nullptr;
  try {
    form = new TForm1(app);
    struct TDestroy {
      TForm1*& Form;
      ~TDestroy() { delete Form; }
    } destroy{form};
    form->ShowModal();
    return form->BufferWritten() ? TCallOutcome::Closed : TCallOutcome::Quit;
  } catch (const vcl::EDisplayError& e) {
    reason = e.Message();
    WriteReason("cannot show the date picker: " + reason);
    return TCallOutcome::NoDisplay;
  } catch (const std::exception& e) {
    WriteReason(std::string("the date picker failed: ") + e.what());
  } catch (...) {
    WriteReason("the date picker failed");
  }
  return TCallOutcome::Quit;
}

}  // namespace

void StartLibrary() {
  try {
    std::lock_guard lock(StateMutex);
    UnloadPending = false;
    LoadLocked();
  } catch (...) {
    // A library that could not start refuses nothing: each call tries the load again.
  }
}

void StopLibrary() {
  try {
    std::lock_guard lock(StateMutex);
    if (InCall) {
      UnloadPending = true;
      return;
    }
    UnloadLocked();
  } catch (...) {
  }
}

bool LibraryStarted() {
  std::lock_guard lock(StateMutex);
  return State != nullptr;
}

TCallOutcome PickDate(char* dateText, std::uint16_t weekStart, std::uint16_t autoClose) {
  TCallOutcome outcome = TCallOutcome::Refused;
  std::string reason;
  try {
    bool ours = false;
    if (dateText) {
      std::lock_guard lock(StateMutex);
      if (!InCall) {
        InCall = ours = true;
        try {
          LoadLocked();
        } catch (...) {
        }
      }
    }
    // A refusal is the host's mistake; say so once, the way a library warns of a bad argument.
    if (!dateText)
      WriteReason("CALEND refused: the date buffer is null");
    else if (!ours)
      WriteReason("CALEND refused: another call is in progress");
    if (ours) {
      PickRequest() = {dateText, weekStart, autoClose};
      outcome = RunDialog(reason);
      std::lock_guard lock(StateMutex);
      InCall = false;
      if (UnloadPending) {
        UnloadPending = false;
        UnloadLocked();
      }
    }
  } catch (...) {
    outcome = TCallOutcome::Quit;
  }
  ReportCallOutcome(outcome, reason);
  return outcome;
}

}  // namespace vespra::picker
