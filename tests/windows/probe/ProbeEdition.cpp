// A stand-in for an edition DLL: the two exports with the real signatures and calling convention,
// linked with the edition's module-definition file. CALEND writes what it was given back into the
// buffer, "probe WEEKSTART AUTOCLOSE [TEXT]", so that a test sees the arguments arrive in order;
// WEP counts its calls, which the test reads back through CALEND's text. The count is kept under
// a std::mutex, as the library keeps its state, so that the import table shows where the thread
// library went.
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace {
std::mutex gLock;
int gWepCalls = 0;
}  // namespace

extern "C" __stdcall char* CALEND(char* dateText, std::uint16_t weekStart, std::uint16_t autoClose) {
  const std::lock_guard hold(gLock);
  char copy[256];
  std::snprintf(copy, sizeof copy, "%s", dateText);
  std::snprintf(dateText, 256, "probe %u %u [%s] wep=%d", unsigned(weekStart), unsigned(autoClose), copy,
                gWepCalls);
  return dateText;
}

extern "C" __stdcall std::int16_t WEP(std::int16_t) {
  const std::lock_guard hold(gLock);
  ++gWepCalls;
  return 1;
}
