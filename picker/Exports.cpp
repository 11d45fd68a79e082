// The two exports of a deliverable, and its load and unload. Nothing may throw across them.
#include <cstdio>
#include <cstdlib>

#include "include/vespra.h"
#include "picker/Library.h"

#ifdef VESPRA_OWN_CXX_RUNTIME
namespace __gnu_cxx {
void __freeres() noexcept;  // the C++ run time's own clean-up of its exception pool
}
#endif

#define VESPRA_EXPORT extern "C" __attribute__((visibility("default")))

VESPRA_EXPORT char* CALEND(char* DateText, uint16_t WeekStart, uint16_t AutoClose) {
  try {
    vespra::picker::PickDate(DateText, WeekStart, AutoClose);
  } catch (...) {
    // PickDate handles every failure of the dialog; only the run time itself (memory, a lock)
    // can end up here, and the host must still get its pointer back.
    std::fputs("vespra: CALEND failed\n", stderr);
  }
  return DateText;
}

VESPRA_EXPORT int16_t WEP(int16_t Reason) {
  (void)Reason;  // system exit or library freed: the clean-up is the same
  vespra::picker::StopLibrary();
  return 1;
}

namespace {

// At process exit the C++ run time destroys static objects before the loader runs the library's
// destructor, so the unload then would use objects that are gone; the process ends anyway and the
// system takes everything back. A library closed with dlclose runs its destructor before its own
// static objects go, and unloads in full.
bool ProcessExiting = false;
void NoteProcessExit() { ProcessExiting = true; }

// The library's load and unload, run by the dynamic loader (or at programme start and exit when
// the picker is linked in statically).
__attribute__((constructor)) void LoadVespra() {
  std::atexit(NoteProcessExit);
  vespra::picker::StartLibrary();
}
__attribute__((destructor)) void UnloadVespra() {
  if (ProcessExiting) return;
  vespra::picker::StopLibrary();
#ifdef VESPRA_OWN_CXX_RUNTIME
  // The library's own copy of the C++ run time keeps an emergency pool for exceptions, allocated
  // at load and never freed: each load and unload would lose it. Nothing of the library throws
  // after this point, so it goes back with the rest.
  __gnu_cxx::__freeres();
#endif
}

}  // namespace
