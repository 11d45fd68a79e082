// The two exports of a deliverable. Nothing may throw across them. The load and unload that go
// with them are the platform's: PosixLoad.cpp, win32/DllMain.cpp.
#include <cstdio>

#include "include/vespra.h"
#include "picker/Library.h"

// The Linux build hides every other name; the Windows build exports what its module-definition
// file lists.
#if defined(_WIN32)
#define VESPRA_EXPORT extern "C"
#else
#define VESPRA_EXPORT extern "C" __attribute__((visibility("default")))
#endif

VESPRA_EXPORT char* VESPRA_CALL CALEND(char* DateText, uint16_t WeekStart, uint16_t AutoClose) {
  try {
    vespra::picker::PickDate(DateText, WeekStart, AutoClose);
  } catch (...) {
    // PickDate handles every failure of the dialog; only the run time itself (memory, a lock)
    // can end up here, and the host must still get its pointer back.
    std::fputs("vespra: CALEND failed\n", stderr);
  }
  return DateText;
}

VESPRA_EXPORT int16_t VESPRA_CALL WEP(int16_t Reason) {
  (void)Reason;  // system exit or library freed: the clean-up is the same
  vespra::picker::StopLibrary();
  return 1;
}
