#pragma once
// What the about dialog shows of a Windows machine, from the platform's own calls.
#include "platform/win/SystemInfo.h"

namespace vespra::win {

// - Version: the system's major.minor from RtlGetVersion, which tells the truth even to a
//   program whose manifest names no Windows version (GetVersionEx would say 6.2); the run-time
//   part, which DOS played under Windows 3.1, is the C run time the library runs on: major.minor
//   of the file version of the DLL that holds it (msvcrt.dll, or ucrtbase.dll in a build for the
//   universal run time), 0.0 when it carries none.
//   Numbers above 255 read as 255.
// - WinFlags: PMode and Enhanced always; Fpu unless the system emulates floating point; Cpu486 for
//   an x86 processor of level 4 or above and for every other architecture Windows runs on
//   (x64, ARM64), Cpu386 for a level-3 x86 (GetNativeSystemInfo).
// - FreeMemory: the physical memory available, from GlobalMemoryStatusEx (0 when it fails).
// - FreeResources: the lower of the free shares of the process's GDI and USER object allowance
//   (GetGuiResources against the GDIProcessHandleQuota and USERProcessHandleQuota settings,
//   10000 each when unset), as Windows 3.1 gave the lower of its GDI and USER heaps.
// - FreeDisk: the space on C:\ that this user may still write (GetDiskFreeSpaceEx), -1 when C:
//   cannot be read.
class TWin32SystemInfo final : public ISystemInfo {
 public:
  std::uint32_t Version() const override;
  std::uint32_t WinFlags() const override;
  std::uint64_t FreeMemory() const override;
  std::uint16_t FreeResources() const override;
  std::int64_t FreeDisk() const override;
};

}  // namespace vespra::win
