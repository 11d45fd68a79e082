#pragma once
// A machine of the test's choosing. Every query counts its calls, so a test can tell that a run
// read the values afresh.
#include <cstdint>

#include "platform/win/SystemInfo.h"

namespace vespra::test {

class TFakeSystemInfo final : public win::ISystemInfo {
 public:
  std::uint32_t VersionWord = win::MakeVersionWord(3, 10, 6, 22);
  std::uint32_t Flags = win::wf::PMode | win::wf::Enhanced | win::wf::Fpu | win::wf::Cpu486;
  std::uint64_t MemoryBytes = 16u << 20;
  std::uint16_t ResourcesPercent = 75;
  std::int64_t DiskBytes = std::int64_t{200} << 20;

  mutable int Reads = 0;  // calls of any query

  std::uint32_t Version() const override { return ++Reads, VersionWord; }
  std::uint32_t WinFlags() const override { return ++Reads, Flags; }
  std::uint64_t FreeMemory() const override { return ++Reads, MemoryBytes; }
  std::uint16_t FreeResources() const override { return ++Reads, ResourcesPercent; }
  std::int64_t FreeDisk() const override { return ++Reads, DiskBytes; }
};

}  // namespace vespra::test
