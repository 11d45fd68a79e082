#pragma once
// What the about dialog shows of the running machine. On Windows 3.1 these came from GetVersion,
// GetWinFlags, GetFreeSpace, GetFreeSystemResources and the DOS free-disk-space call; here an
// interface stands in for them so that tests can give any machine they like; the real ones read
// the machine the library runs on (LinuxSystemInfo.h, win32/Win32SystemInfo.h).
#include <cstdint>

namespace vespra::win {

// The flags of GetWinFlags that the library reads or reports.
namespace wf {
constexpr std::uint32_t PMode = 0x0001;     // protected mode
constexpr std::uint32_t Cpu286 = 0x0002;
constexpr std::uint32_t Cpu386 = 0x0004;
constexpr std::uint32_t Cpu486 = 0x0008;    // a 486-class processor or better
constexpr std::uint32_t Enhanced = 0x0020;  // enhanced mode
constexpr std::uint32_t Fpu = 0x0400;       // a math coprocessor is present
}  // namespace wf

// Builds a version word as GetVersion gives it: the low word holds the system version (low byte
// major, high byte minor), the high word the run-time version (high byte major, low byte minor).
constexpr std::uint32_t MakeVersionWord(std::uint8_t sysMajor, std::uint8_t sysMinor,
                                        std::uint8_t rtMajor, std::uint8_t rtMinor) {
  return std::uint32_t{sysMajor} | std::uint32_t{sysMinor} << 8 | std::uint32_t{rtMinor} << 16 |
         std::uint32_t{rtMajor} << 24;
}

class ISystemInfo {
 public:
  virtual ~ISystemInfo() = default;
  // The version word (see MakeVersionWord): the kernel's release and the C library's version.
  virtual std::uint32_t Version() const = 0;
  // A set of wf:: flags.
  virtual std::uint32_t WinFlags() const = 0;
  // Memory available to new programs, in bytes; 0 when it cannot be read. Carried in 64 bits:
  // today's machines have far more than 4 GiB free.
  virtual std::uint64_t FreeMemory() const = 0;
  // The share of the system's resources still free, 0 to 100.
  virtual std::uint16_t FreeResources() const = 0;
  // Free space in bytes on the drive the about dialog calls C:, or -1 when it cannot be read.
  virtual std::int64_t FreeDisk() const = 0;
};

// The major and minor numbers of a version, each held in a byte.
struct TVersionPair {
  std::uint8_t Major = 0;
  std::uint8_t Minor = 0;
};

// The free share, 0 to 100 (rounded down), of a limit of which `used` is taken.
std::uint16_t FreeShare(std::uint64_t used, std::uint64_t limit);

}  // namespace vespra::win
