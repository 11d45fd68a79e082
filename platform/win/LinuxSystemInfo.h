#pragma once
// The system summary of the Linux machine the library runs on, and the readers of the texts it
// comes from.
#include <cstdint>
#include <string_view>

#include "platform/win/SystemInfo.h"

namespace vespra::win {

// The machine the library runs on:
// - Version: major.minor of the kernel release (uname) and of the C library
//   (gnu_get_libc_version); each number is held in a byte, larger ones read as 255.
// - WinFlags: PMode and Enhanced always; Fpu and Cpu486 from the processor. An x86 processor is
//   asked through cpuid (64-bit ones always have both). Every other processor Linux runs on today
//   outclasses a 486, so it reports Cpu486, and Fpu when the library was built for hardware
//   floating point.
// - FreeMemory: MemAvailable of /proc/meminfo (0 when it cannot be read).
// - FreeResources: the share of this process's file-descriptor limit (RLIMIT_NOFILE) that is not
//   in use; 100 when there is no limit, 0 when the descriptors in use cannot be counted.
// - FreeDisk: the space an unprivileged user may still write on the file system of "/" (-1 when
//   it cannot be read).
class TLinuxSystemInfo final : public ISystemInfo {
 public:
  std::uint32_t Version() const override;
  std::uint32_t WinFlags() const override;
  std::uint64_t FreeMemory() const override;
  std::uint16_t FreeResources() const override;
  std::int64_t FreeDisk() const override;
};

// The major and minor numbers at the start of a release text such as "6.1.0-18-amd64" or "2.36";
// a missing number reads as 0, a number above 255 as 255.
TVersionPair ParseVersionPair(std::string_view text);

// The MemAvailable line of a /proc/meminfo text, in bytes; 0 when it is missing or unreadable.
std::uint64_t ParseMemAvailable(std::string_view meminfo);

}  // namespace vespra::win
