// The system rows and the caption, worded by the edition linked into this binary.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "Texts.h"
#include "tests/support/ExpectedEdition.h"
#include "tests/support/FakeSystemInfo.h"
#include "about/SystemSummary.h"
#include "editions/Edition.h"

namespace vespra::test {
namespace {

using namespace about;

namespace wf = win::wf;

// Words the fake's values with the linked edition, so the same tests serve each edition's binary.
TSystemSummary Read(const TFakeSystemInfo& info) {
  return ReadSystemSummary(info, editions::CurrentEdition());
}

// Minor numbers are neither padded nor trimmed: a byte of 1 shows as 3.1 and a byte of 10 as 3.10.
TEST(SystemSummary, VersionsShowEachByteInDecimal) {
  struct Case {
    std::uint32_t Word;
    const char* Win;
    const char* Dos;
  } cases[] = {
      {win::MakeVersionWord(3, 10, 6, 22), "3.10", "6.22"},
      {win::MakeVersionWord(3, 1, 5, 0), "3.1", "5.0"},
      {win::MakeVersionWord(6, 1, 2, 36), "6.1", "2.36"},
      {win::MakeVersionWord(255, 255, 255, 255), "255.255", "255.255"},
      {0, "0.0", "0.0"},
  };
  for (const Case& c : cases) {
    TFakeSystemInfo info;
    info.VersionWord = c.Word;
    const TSystemSummary s = Read(info);
    EXPECT_EQ(s.WinVersion, c.Win) << std::hex << c.Word;
    EXPECT_EQ(s.DosVersion, c.Dos) << std::hex << c.Word;
  }
}

// With several class flags set the lowest wins: 486 with 386 shows 386, and adding 286 shows 286.
// With none set the processor text is empty, while a missing coprocessor flag still has a wording
// of its own.
TEST(SystemSummary, FlagsNameCoprocessorAndTheLowestProcessorClassSet) {
  const auto& e = Expected();
  struct Case {
    std::uint32_t Flags;
    std::string_view Coprocessor, Cpu;
  } cases[] = {
      {wf::Fpu | wf::Cpu486, e.CoprocessorPresent, e.Processor486},
      {wf::Cpu486 | wf::Cpu386, e.CoprocessorAbsent, "386"},
      {wf::Fpu | wf::Cpu486 | wf::Cpu386 | wf::Cpu286, e.CoprocessorPresent, "286"},
      {wf::Cpu386, e.CoprocessorAbsent, "386"},
      {wf::Fpu | wf::Cpu286, e.CoprocessorPresent, "286"},
      {0, e.CoprocessorAbsent, ""},
      {wf::PMode | wf::Enhanced, e.CoprocessorAbsent, ""},  // flags the rows do not read change nothing
  };
  for (const Case& c : cases) {
    TFakeSystemInfo info;
    info.Flags = c.Flags;
    const TSystemSummary s = Read(info);
    EXPECT_EQ(s.Coprocessor, c.Coprocessor) << std::hex << c.Flags;
    EXPECT_EQ(s.CPU, c.Cpu) << std::hex << c.Flags;
  }
}

// Memory is divided by 1024 and disk by 1048576, dropping the remainder: 1536 * 1024 bytes of disk
// are 1.5 units and show 1. The last case pins the extremes: 2^64 - 1 bytes of memory give 2^54 -
// 1, and 2^63 - 1 bytes of disk give 2^43 - 1.
TEST(SystemSummary, MemoryIsInKibibytesAndDiskInMebibytesRoundedDown) {
  const auto& e = Expected();
  struct Case {
    std::uint64_t Memory;
    std::int64_t Disk;
    const char* MemoryNumber;
    const char* DiskNumber;
  } cases[] = {
      {1023, 1536 * 1024, "0", "1"},
      {16u << 20, -1, "16384", "0"},  // a missing drive shows 0
      {1024, 1048575, "1", "0"},
      {0, 0, "0", "0"},
      // Beyond 32 bits: 12 GiB free memory and 3 TiB free disk show their true figures.
      {std::uint64_t{12} << 30, std::int64_t{3} << 40, "12582912", "3145728"},
      {~std::uint64_t{0}, INT64_MAX, "18014398509481983", "8796093022207"},
  };
  for (const Case& c : cases) {
    TFakeSystemInfo info;
    info.MemoryBytes = c.Memory;
    info.DiskBytes = c.Disk;
    const TSystemSummary s = Read(info);
    EXPECT_EQ(s.FreeMemory, S(c.MemoryNumber, e.FreeMemoryUnit)) << c.Memory;
    EXPECT_EQ(s.FreeDisk, S("C: ", c.DiskNumber, e.FreeDiskUnit)) << c.Disk;
  }
}

// Covers both ends of the range and a single digit, which is shown without padding.
TEST(SystemSummary, ResourcesArePercent) {
  for (std::uint16_t p : {0, 7, 100}) {
    TFakeSystemInfo info;
    info.ResourcesPercent = p;
    EXPECT_EQ(Read(info).FreeResources, std::to_string(p) + "%");
  }
}

// Five reads fill seven texts, because the version word and the flags each supply two. Asking
// again for the second text would raise the count.
TEST(SystemSummary, AsksEachValueOnce) {
  TFakeSystemInfo info;
  Read(info);
  EXPECT_EQ(info.Reads, 5);
}

// The limit of 255 covers the whole caption, prefix included, so a prefix of nine characters
// leaves room for 246 of the name.
TEST(AboutCaption, IsThePrefixAndTheNameCutTo255) {
  const std::string_view prefix = Expected().AboutCaptionPrefix;
  // Ties the edition's own prefix to the expected one; the checks after it pass the expected
  // prefix in and would not notice a wrong one in the edition.
  EXPECT_EQ(editions::CurrentEdition().AboutCaptionPrefix, prefix);
  EXPECT_EQ(AboutCaption(prefix, ""), prefix);
  EXPECT_EQ(AboutCaption(prefix, "Vespra"), S(prefix, "Vespra"));
  std::string name;
  // Cycling through the alphabet makes neighbouring characters differ, so a name cut from the
  // wrong end or shifted by one fails the comparison.
  for (int i = 0; i < 255; ++i) name += static_cast<char>('A' + i % 26);
  const std::string caption = AboutCaption(prefix, name);
  ASSERT_EQ(caption.size(), 255u);
  EXPECT_EQ(caption, S(prefix, name.substr(0, 255 - prefix.size())));
}

}  // namespace
}  // namespace vespra::test
