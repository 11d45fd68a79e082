// The profile on the real WIN.INI interface: values written with WriteProfileString, in the
// [intl] section the date settings come from and in a section of the test's own, read back
// through IProfile with the buffer sizes the date settings use.
#include <gtest/gtest.h>

#include <string>

#include "WinIniKeys.h"
#include "platform/win/win32/WinIniProfile.h"

namespace vespra::test {
namespace {

TEST(WinIniProfileTest, ReadsTheIntlSettingsWrittenToWinIni) {
  TWinIniKeys keys;
  keys.Set("intl", "sShortDate", "dd/MM/yyyy");
  keys.Set("intl", "sDate", ".");
  keys.Set("intl", "iTLZero", "1");
  keys.Set("intl", "s1159", "\xE0m");  // a code page 1252 letter
  const win::TWinIniProfile profile;
  EXPECT_EQ(profile.GetProfileString("intl", "sShortDate", "M/d/yy", 255), "dd/MM/yyyy");
  // Section and key names are matched without regard to case, as Windows does.
  EXPECT_EQ(profile.GetProfileString("INTL", "sshortdate", "M/d/yy", 255), "dd/MM/yyyy");
  EXPECT_EQ(profile.GetProfileString("intl", "sDate", "/", 2), ".");
  EXPECT_EQ(profile.GetProfileString("intl", "s1159", "AM", 255), "\xE0m");
  EXPECT_EQ(profile.GetProfileInt("intl", "iTLZero", 0), 1);
}

struct TReadCase {
  const char* Name;
  const char* Stored;  // null: the key is absent
  const char* Default;
  std::size_t Buffer;
  std::string Expected;
};

class WinIniProfileReadTest : public ::testing::TestWithParam<TReadCase> {};

TEST_P(WinIniProfileReadTest, GivesWhatTheBufferHolds) {
  const TReadCase& c = GetParam();
  TWinIniKeys keys;
  keys.Set("vespra test", "key", c.Stored);
  const win::TWinIniProfile profile;
  EXPECT_EQ(profile.GetProfileString("vespra test", "key", c.Default, c.Buffer), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WinIniProfileReadTest,
    ::testing::Values(TReadCase{"Present", "dd.MM.yy", "x", 255, "dd.MM.yy"},
                      TReadCase{"AbsentGivesTheDefault", nullptr, "M/d/yy", 255, "M/d/yy"},
                      TReadCase{"EmptyIsNotAbsent", "", "M/d/yy", 255, ""},
                      TReadCase{"TwoBytesReadOneCharacter", "-/", "/", 2, "-"},
                      TReadCase{"DefaultCutToo", nullptr, "/x", 2, "/"},
                      TReadCase{"OneByteReadsNothing", "abc", "d", 1, ""},
                      TReadCase{"NoBufferReadsNothing", "abc", "d", 0, ""},
                      TReadCase{"QuotesAreDropped", "\"d M y\"", "x", 255, "d M y"},
                      TReadCase{"LongValueCutToTheBuffer", "0123456789", "x", 5, "0123"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WinIniProfileTest, ReadsNumbersAndTheirDefaults) {
  TWinIniKeys keys;
  keys.Set("vespra test", "one", "1");
  keys.Set("vespra test", "zero", "0");
  keys.Set("vespra test", "words", "12 apples");
  const win::TWinIniProfile profile;
  EXPECT_EQ(profile.GetProfileInt("vespra test", "one", 0), 1);
  EXPECT_EQ(profile.GetProfileInt("vespra test", "zero", 7), 0);
  EXPECT_EQ(profile.GetProfileInt("vespra test", "words", 0), 12);
  EXPECT_EQ(profile.GetProfileInt("vespra test", "absent", 7), 7);
}

}  // namespace
}  // namespace vespra::test
