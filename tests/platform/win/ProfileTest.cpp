/*
 * Checks how ini text becomes a profile and what lookups in it return, from the choice of file to
 * the bytes of a value. Tests that need real files write them into a scratch directory and load
 * them with FromFile; the others pass text to FromText or test the path rule alone. Most lookups
 * go through Get, whose fixed default tells an absent key from an empty value. The last test
 * changes the environment of the whole process and has to unset its variables again.
 */
#include "platform/win/Profile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

namespace vespra::test {
namespace {

using namespace win;

namespace fs = std::filesystem;

// A scratch directory of real files, removed afterwards.
class ProfileFile : public ::testing::Test {
 protected:
  // Binary mode keeps line ends and non-ASCII bytes exactly as given. The stream is a temporary
  // that closes at the end of its statement, so the content is on disk before the path is
  // returned.
  std::string Write(std::string_view content, const char* name = "win.ini") {
    const fs::path p = Dir_ / name;
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }
  // Must stay declared before Dir_, which is initialised from it.
  const TTempDir Temp_{"vespra-profile"};
  const fs::path Dir_ = Temp_.Path();
};

std::string Get(const IProfile& p, std::string_view key, std::size_t buffer = 255) {
  return p.GetProfileString("intl", key, "<default>", buffer);
}

TEST_F(ProfileFile, MissingOrUnreadableFileGivesDefaults) {
  const std::string plain = Write("[intl]\nsDate=-\n", "plain");
  struct Case { std::string path; bool error; };
  // An absent file or an empty path is a normal state and reports nothing. A directory, or a path
  // that runs through a plain file, is an error whose text must name the path. All four still give
  // a usable profile that answers with defaults.
  for (const Case& c : {Case{(Dir_ / "absent.ini").string(), false}, {std::string(), false},
                        {Dir_.string(), true}, {plain + "/win.ini", true}}) {
    // Starts non-empty to show that FromFile clears the text when there is nothing to report.
    std::string error = "stale";
    const TIniProfile p = TIniProfile::FromFile(c.path, &error);
    EXPECT_EQ(Get(p, "sDate"), "<default>") << c.path;
    EXPECT_EQ(p.GetProfileInt("intl", "iTime", 7), 7) << c.path;
    if (c.error)
      EXPECT_NE(error.find(c.path), std::string::npos) << error;
    else
      EXPECT_EQ(error, "") << c.path;
  }
}

TEST_F(ProfileFile, ReadsKeysOfTheSectionWithoutRegardToCase) {
  const TIniProfile p = TIniProfile::FromFile(Write(
      "; settings\r\n"
      "[Windows]\r\n"
      "sDate=x\r\n"
      "  [ INTL ]  \r\n"
      "  SDATE  =  .  \r\n"
      "sShortDate=dd.MM.yyyy\r\n"
      "s1159=\"  am  \"\r\n"
      "sLongDate=\"\r\n"
      "s2359= \"x\" y \r\n"
      "sTime=\"\"\r\n"
      "empty=\r\n"
      "sDate=second one loses\r\n"
      "[intl]\r\n"
      "iTime=1\r\n"));
  // The first of two equal keys wins, and blanks around the section name, key and value are
  // dropped.
  EXPECT_EQ(Get(p, "sdate"), ".");
  EXPECT_EQ(p.GetProfileString("Intl", "SShortDate", "", 255), "dd.MM.yyyy");
  EXPECT_EQ(Get(p, "s1159"), "  am  ");
  // Quotes are removed only as a pair around the whole value. A single one stays, and so do those
  // in "x" y, where the last character is not a quote.
  EXPECT_EQ(Get(p, "sLongDate"), "\"");
  EXPECT_EQ(Get(p, "s2359"), "\"x\" y");
  EXPECT_EQ(Get(p, "sTime"), "");
  EXPECT_EQ(Get(p, "empty"), "");
  EXPECT_EQ(Get(p, "absent"), "<default>");
  EXPECT_EQ(p.GetProfileString("windows", "sDate", "", 255), "x");
  EXPECT_EQ(p.GetProfileString("other", "sDate", "none", 255), "none");
  // A section given twice holds the keys of both parts.
  EXPECT_EQ(p.GetProfileInt("intl", "iTime", 0), 1);
}

TEST_F(ProfileFile, JunkLinesAreSkipped) {
  const TIniProfile p = TIniProfile::FromFile(Write(
      "before=any section\n"
      "[intl\n"
      "[intl] ; a comment after the name\n"
      "no equals sign here\n"
      "=no name\n"
      "\x01\x02\x7f\n"
      "\n"
      "sDate=-\n"
      "[broken\n"
      "sTime=.\n"
      "last=line without newline"));
  // "[intl" without its bracket opens no section, but the next line does, since text after the
  // closing bracket is ignored.
  EXPECT_EQ(Get(p, "sDate"), "-");
  EXPECT_EQ(Get(p, "sTime"), ".");  // a malformed section line changes nothing
  EXPECT_EQ(Get(p, "last"), "line without newline");
  EXPECT_EQ(Get(p, "before"), "<default>");
  EXPECT_EQ(Get(p, "no equals sign here"), "<default>");
}

TEST(Profile, ValueEndsAtANulByte) {
  // An array and not a pointer, so that sizeof counts past the NUL bytes inside the text; the 1
  // taken off is the literal's own terminator.
  static const char kText[] = "[intl]\nsDate=\0-\ns1159=a\0b\n";
  const TIniProfile p = TIniProfile::FromText(std::string(kText, sizeof kText - 1));
  // The key exists, so a value cut to nothing comes back empty and not as the default.
  EXPECT_EQ(Get(p, "sDate", 2), "");
  EXPECT_EQ(Get(p, "s1159"), "a");
}

// The size includes room for a terminator, as with a C buffer: 255 leaves 254 characters and 2
// leaves one. Sizes 1 and 0 both leave none, so zero must not wrap round when one is subtracted.
TEST_F(ProfileFile, BufferSizeBoundsTheText) {
  const std::string longValue(1000, 'v');
  const TIniProfile p = TIniProfile::FromFile(Write("[intl]\nlong=" + longValue + "\nsDate=-.\n"));
  EXPECT_EQ(Get(p, "long"), std::string(254, 'v'));
  EXPECT_EQ(Get(p, "sDate", 2), "-");
  EXPECT_EQ(Get(p, "sDate", 1), "");
  EXPECT_EQ(Get(p, "sDate", 0), "");
  EXPECT_EQ(Get(p, "absent", 4), "<de");  // the default is cut the same way
}

TEST_F(ProfileFile, Utf8IsConvertedAndOtherBytesAreCodePage1252) {
  const TIniProfile utf8 = TIniProfile::FromFile(
      Write("\xEF\xBB\xBF[intl]\ns1159=vorm\xC3\xA4\nsDate=\xE2\x82\xAC\ns2359=\xE2\x98\x83\n"));
  // The byte order mark in front of "[intl]" must be skipped, or the section would not be found.
  // The two bytes C3 A4 become the single byte E4.
  EXPECT_EQ(Get(utf8, "s1159"), "vorm\xE4");
  EXPECT_EQ(Get(utf8, "sDate"), "\x80");
  EXPECT_EQ(Get(utf8, "s2359"), "?");  // a snowman has no code page 1252 byte
  // E4 followed by a newline is not valid UTF-8, so the bytes are taken as they stand.
  const TIniProfile latin = TIniProfile::FromFile(Write("[intl]\ns1159=vorm\xE4\n", "latin.ini"));
  EXPECT_EQ(Get(latin, "s1159"), "vorm\xE4");
}

// The default of 17 is for an absent key only: "x42" and the empty value exist and read as 0.
// Numbers too large for an int stop at its limits instead of wrapping.
TEST(Profile, GetProfileIntReadsLeadingDigits) {
  const TIniProfile p = TIniProfile::FromText(
      "[intl]\na=1\nb=0\nc=  42x\nd=x42\ne=\nf=-3\ng=99999999999999\nh=-99999999999999\ni=+5\n");
  struct Case { const char* key; int value; };
  for (const Case c : {Case{"a", 1}, {"b", 0}, {"c", 42}, {"d", 0}, {"e", 0}, {"f", -3},
                       {"g", INT_MAX}, {"h", INT_MIN}, {"i", 5}, {"absent", 17}})
    EXPECT_EQ(p.GetProfileInt("intl", c.key, 17), c.value) << c.key;
}

TEST(Profile, PathRule) {
  // The first usable setting wins, in the order of these fields. An empty string counts as unset,
  // a relative xdg path is passed over, and without a home there is no path at all.
  struct Case { const char* vespra; const char* xdg; const char* home; std::optional<std::string> path; };
  for (const Case& c : {
           Case{"/etc/my.ini", "/x", "/home/u", "/etc/my.ini"},
           {"", "/x", "/home/u", "/x/vespra/win.ini"},
           {nullptr, "/x", "/home/u", "/x/vespra/win.ini"},
           {nullptr, nullptr, "/home/u", "/home/u/.config/vespra/win.ini"},
           {nullptr, "", "/home/u", "/home/u/.config/vespra/win.ini"},
           {nullptr, "relative", "/home/u", "/home/u/.config/vespra/win.ini"},
           {nullptr, nullptr, nullptr, std::nullopt},
           {nullptr, nullptr, "", std::nullopt},
       })
    EXPECT_EQ(WinIniPathFrom(c.vespra, c.xdg, c.home), c.path)
        << (c.vespra ? c.vespra : "-") << " " << (c.xdg ? c.xdg : "-");
}

TEST_F(ProfileFile, UserProfileFollowsTheEnvironment) {
  const std::string path = Write("[intl]\nsDate=-\n");
  ASSERT_EQ(setenv("VESPRA_WIN_INI", path.c_str(), 1), 0);
  EXPECT_EQ(WinIniPath(), path);
  EXPECT_EQ(Get(LoadUserProfile(), "sDate"), "-");
  // Has to go before the next step, as it would win over XDG_CONFIG_HOME. The second file holds
  // "." where the first holds "-", so the value tells which one was loaded.
  unsetenv("VESPRA_WIN_INI");
  fs::create_directories(Dir_ / "vespra");
  std::ofstream(Dir_ / "vespra" / "win.ini") << "[intl]\nsDate=.\n";
  ASSERT_EQ(setenv("XDG_CONFIG_HOME", Dir_.c_str(), 1), 0);
  EXPECT_EQ(Get(LoadUserProfile(), "sDate"), ".");
  // A directory without the file gives defaults; the search does not go on to the home directory.
  ASSERT_EQ(setenv("XDG_CONFIG_HOME", (Dir_ / "nothing").c_str(), 1), 0);
  EXPECT_EQ(Get(LoadUserProfile(), "sDate"), "<default>");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vespra::test
