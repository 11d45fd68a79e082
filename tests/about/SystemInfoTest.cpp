// The real system seam: its parsers, and that what it reads of this machine is plausible.
#include <fcntl.h>
#include <gnu/libc-version.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/win/LinuxSystemInfo.h"

namespace vespra::test {
namespace {

using namespace win;

// A missing minor number reads as 0, and text without a leading digit gives 0.0. Each part stops
// at 255, the most one byte of the version word holds, even when the digits would overflow an
// integer type.
TEST(ParseVersionPair, ReadsMajorAndMinorAtTheFront) {
  struct Case {
    const char* Text;
    int Major, Minor;
  } cases[] = {
      {"6.1.0-18-amd64", 6, 1}, {"2.36", 2, 36},  {"5.15.133+", 5, 15}, {"4", 4, 0},
      {"", 0, 0},               {"x.y", 0, 0},    {"300.7", 255, 7},   {"3.999999999999999999999", 3, 255},
  };
  for (const Case& c : cases) {
    const TVersionPair v = ParseVersionPair(c.Text);
    EXPECT_EQ(v.Major, c.Major) << c.Text;
    EXPECT_EQ(v.Minor, c.Minor) << c.Text;
  }
}

// The key must start a line, and a longer key that merely contains it must not end the search: the
// fifth text still yields 6 * 1024 from its second line. A missing key or number gives 0.
TEST(ParseMemAvailable, TakesTheLineInKibibytes) {
  struct Case {
    const char* Text;
    std::uint64_t Bytes;
  } cases[] = {
      {"MemTotal: 100 kB\nMemFree: 50 kB\nMemAvailable:   70 kB\n", 70 * 1024},
      {"MemAvailable: 8388608 kB\n", std::uint64_t{8} << 30},  // 8 GiB: more than 32 bits hold
      {"MemTotal: 100 kB\nMemFree: 50 kB\n", 0},               // kernels before 3.14
      {"XMemAvailable: 5 kB\n", 0},                            // only a whole key counts
      {"XMemAvailable: 5 kB\nMemAvailable: 6 kB\n", 6 * 1024},
      {"MemAvailable: kB\n", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseMemAvailable(c.Text), c.Bytes) << c.Text;
}

// With 4 of 1024 used, 1020 * 100 / 1024 is 99.6 and gives 99. Use above the limit must not wrap
// below zero, a limit of 0 must not be divided by, and the last case would overflow 64 bits if the
// free count were simply multiplied by 100.
TEST(FreeShare, IsTheUnusedPercentageRoundedDown) {
  EXPECT_EQ(FreeShare(0, 1024), 100);
  EXPECT_EQ(FreeShare(4, 1024), 99);
  EXPECT_EQ(FreeShare(512, 1024), 50);
  EXPECT_EQ(FreeShare(1024, 1024), 0);
  EXPECT_EQ(FreeShare(2000, 1024), 0);  // a limit lowered below what is already open
  EXPECT_EQ(FreeShare(0, 0), 0);
  EXPECT_EQ(FreeShare(1, ~std::uint64_t{0}), 99);
}

// What the real seam reads must agree with what the machine itself says.
TEST(LinuxSystemInfo, VersionIsTheKernelAndTheCLibrary) {
  utsname names{};
  ASSERT_EQ(uname(&names), 0);
  const TVersionPair kernel = ParseVersionPair(names.release);
  const TVersionPair libc = ParseVersionPair(gnu_get_libc_version());
  // Stops here if either text failed to parse, since the comparison below uses the same parser and
  // would accept 0.0 on both sides. The kernel fills the Windows half of the word and the C
  // library the DOS half.
  ASSERT_GE(kernel.Major, 2);
  ASSERT_GE(libc.Major, 2);
  EXPECT_EQ(TLinuxSystemInfo().Version(),
            MakeVersionWord(kernel.Major, kernel.Minor, libc.Major, libc.Minor));
}

TEST(LinuxSystemInfo, FlagsNameAProcessorClass) {
  const std::uint32_t flags = TLinuxSystemInfo().WinFlags();
  EXPECT_TRUE(flags & wf::PMode);
  EXPECT_TRUE(flags & (wf::Cpu486 | wf::Cpu386));
  EXPECT_FALSE(flags & wf::Cpu286);
#if defined(__x86_64__)
  // Every x86-64 processor has a floating point unit and is above the 386 class, so the exact
  // flags can be demanded only on this platform.
  EXPECT_TRUE(flags & wf::Fpu);
  EXPECT_TRUE(flags & wf::Cpu486);
#endif
}

TEST(LinuxSystemInfo, FreeMemoryLiesBetweenOneMebibyteAndTheMachinesTotal) {
  // Both factors are widened before multiplying, so the product does not overflow where long has
  // 32 bits.
  const std::uint64_t total =
      static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  const std::uint64_t free = TLinuxSystemInfo().FreeMemory();
  EXPECT_GE(free, std::uint64_t{1} << 20);
  EXPECT_LE(free, total);
}

TEST(LinuxSystemInfo, FreeResourcesFollowTheDescriptorsInUse) {
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  const std::uint16_t now = TLinuxSystemInfo().FreeResources();
  EXPECT_LE(now, 100);
  EXPECT_GT(now, 0);
  // With a limit just above what is open, almost nothing is free.
  long open = 0;
  // Ends as the highest open descriptor plus one, not as a count: with 0, 1, 2 and 7 open it is 8,
  // and the limit becomes 9.
  for (int fd = 0; fd < 4096; ++fd) open = fcntl(fd, F_GETFD) != -1 ? fd + 1 : open;
  rlimit tight = old;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be restored without
  // privileges.
  tight.rlim_cur = static_cast<rlim_t>(open) + 1;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  const std::uint16_t tightShare = TLinuxSystemInfo().FreeResources();
  // Restored before the comparison, so that a failed expectation cannot leave the tight limit to
  // later tests in this process.
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
  EXPECT_LT(tightShare, now);
}

TEST(LinuxSystemInfo, FreeDiskIsWhatTheRootFileSystemOffers) {
  struct statvfs fs{};
  ASSERT_EQ(statvfs("/", &fs), 0);
  const std::int64_t disk = TLinuxSystemInfo().FreeDisk();
  // Blocks are counted in units of f_frsize. The total size is the bound because free space may
  // change between the two reads.
  const auto size = static_cast<std::int64_t>(fs.f_blocks * fs.f_frsize);
  EXPECT_GE(disk, 0);
  EXPECT_LE(disk, size);
}

}  // namespace
}  // namespace vespra::test
