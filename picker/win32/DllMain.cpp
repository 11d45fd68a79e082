// The library's load and unload on Windows, run by the loader through DllMain. The run time's
// start-up of the DLL has made its static objects when the load runs, and destroys them only
// after the unload has returned.
#include "picker/Library.h"
#include "picker/RunTimePool.h"
#include "platform/win/win32/WinApi.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      // The load reads the settings and the string table and builds the application object;
      // it opens no window, which must not happen while the loader holds its lock.
      vespra::picker::StartLibrary();
      break;
    case DLL_PROCESS_DETACH:
      // At process exit (`reserved` set) the other threads are gone, perhaps in the middle of a
      // call holding the library's lock, and the system takes everything back: nothing to do.
      // FreeLibrary unloads in full, the same clean-up as WEP.
      if (reserved) break;
      vespra::picker::StopLibrary();
      vespra::picker::FreeRunTimePool();
      break;
    default: break;
  }
  return TRUE;
}
