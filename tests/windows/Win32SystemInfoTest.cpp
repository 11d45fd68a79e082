// The system summary from the real calls: the values a Windows (here Wine) machine gives must be
// plausible and agree with what the same calls say directly.
#include <gtest/gtest.h>

#include "platform/win/win32/Win32SystemInfo.h"
#include "platform/win/win32/WinApi.h"

namespace vespra::test {
namespace {

TEST(Win32SystemInfoTest, TheVersionIsTheSystemsAndTheRunTimes) {
  const std::uint32_t version = win::TWin32SystemInfo().Version();
  const unsigned major = version & 0xFF, minor = (version >> 8) & 0xFF;
  // Windows XP (5.1) or later; Wine says what its prefix is set to be (Windows 10 by default).
  EXPECT_GE(major * 100 + minor, 501u) << major << "." << minor;
  // The C run time carries its file version: msvcrt.dll is 7.0 on every Windows since XP.
  const unsigned runTimeMajor = version >> 24;
  EXPECT_GE(runTimeMajor, 6u);
}

TEST(Win32SystemInfoTest, FlagsSayProtectedEnhancedModeAndA486ClassProcessorWithItsUnit) {
  const std::uint32_t flags = win::TWin32SystemInfo().WinFlags();
  EXPECT_EQ(flags & (win::wf::PMode | win::wf::Enhanced), win::wf::PMode | win::wf::Enhanced);
  EXPECT_TRUE(flags & win::wf::Fpu);
  EXPECT_TRUE(flags & win::wf::Cpu486);
  EXPECT_FALSE(flags & (win::wf::Cpu386 | win::wf::Cpu286));
}

TEST(Win32SystemInfoTest, FreeMemoryIsThePhysicalMemoryAvailable) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  const std::uint64_t free = win::TWin32SystemInfo().FreeMemory();
  EXPECT_GT(free, 16u << 20);
  EXPECT_LE(free, status.ullTotalPhys);
}

TEST(Win32SystemInfoTest, FreeResourcesIsAShareOfTheObjectAllowance) {
  const std::uint16_t share = win::TWin32SystemInfo().FreeResources();
  EXPECT_GT(share, 0u);
  EXPECT_LE(share, 100u);
}

TEST(Win32SystemInfoTest, FreeDiskIsTheSpaceOnDriveC) {
  ULARGE_INTEGER available{};
  ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &available, nullptr, nullptr));
  const std::int64_t free = win::TWin32SystemInfo().FreeDisk();
  EXPECT_GT(free, 0);
  // Both readings see the same disk; other programs may write between them.
  const double ratio = double(free) / double(available.QuadPart);
  EXPECT_GT(ratio, 0.9);
  EXPECT_LT(ratio, 1.1);
}

}  // namespace
}  // namespace vespra::test
