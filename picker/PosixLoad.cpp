// The library's load and unload on POSIX systems, run by the dynamic loader (or at programme
// start and exit when the picker is linked in statically).
#include <cstdlib>

#include "picker/Library.h"
#include "picker/RunTimePool.h"

namespace {

// At process exit the C++ run time destroys static objects before the loader runs the library's
// destructor, so the unload then would use objects that are gone; the process ends anyway and the
// system takes everything back. A library closed with dlclose runs its destructor before its own
// static objects go, and unloads in full.
bool ProcessExiting = false;
void NoteProcessExit() { ProcessExiting = true; }

__attribute__((constructor)) void LoadVespra() {
  std::atexit(NoteProcessExit);
  vespra::picker::StartLibrary();
}
__attribute__((destructor)) void UnloadVespra() {
  if (ProcessExiting) return;
  vespra::picker::StopLibrary();
  vespra::picker::FreeRunTimePool();
}

}  // namespace
