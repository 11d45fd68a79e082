// The settings file as users leave it: missing, empty, unreadable, a directory, junk, huge, with
// sections and keys twice and values far over their capacity (what could make the load wait,
// such as a FIFO, is tried in a child process: CalendCallTest.cpp). Each gives usable date settings
// (the defaults, or what could be read, cut to capacity); a file that exists but cannot be read
// is said on standard error, so the user learns why the settings were not taken.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "picker/datetext/DateSettings.h"
#include "platform/win/Profile.h"
#include "platform/win/StringTable.h"
#include "tests/support/TempDir.h"

namespace vespra::test {
namespace {

using namespace datetext;

namespace fs = std::filesystem;

// Binary mode keeps every byte as given, NULs and line ends included. The stream is a temporary,
// so it is flushed and closed by the end of the statement and the file is complete when this
// returns.
void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// One row of the table. Setup may return a path at which nothing exists, as the Missing row does.
struct TProfileCase {
  const char* Name;
  // Prepares the settings file under the directory and returns the path to read.
  std::function<fs::path(const fs::path& dir)> Setup;
  std::string ShortDateLayout;  // what the date settings hold afterwards
  bool Reported;                // a message on standard error names the file
};

// With no strings in the table, an expected "m/d/yy" can come neither from the profile nor from an
// edition's strings.
const win::TStringTable kNoStrings({});

class SettingsFile : public ::testing::TestWithParam<TProfileCase> {
 protected:
  // GoogleTest builds a new fixture for each row, so no row sees another's files.
  TTempDir Dir;
};

TEST_P(SettingsFile, GivesUsableSettings) {
  const TProfileCase& c = GetParam();
  const fs::path path = c.Setup(Dir.Path());
  // The skip goes by the row's name, so renaming that row in the table would lose it.
  if (std::string(c.Name) == "Unreadable" && geteuid() == 0)
    GTEST_SKIP() << "running as root: a mode of 000 does not stop reads, so this case cannot "
                    "be made here (the Directory and ThroughAFile cases fail the read instead)";

  const char* old = std::getenv("VESPRA_WIN_INI");
  // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
  // `old` serves only to tell a variable that was unset from one that was set but empty.
  const std::string saved = old ? old : "";
  setenv("VESPRA_WIN_INI", path.c_str(), 1);
  ::testing::internal::CaptureStderr();
  const win::TIniProfile profile = win::LoadUserProfile();
  // Only the load runs under the capture, so `err` holds what the load itself wrote.
  const std::string err = ::testing::internal::GetCapturedStderr();
  if (old) setenv("VESPRA_WIN_INI", saved.c_str(), 1);
  else unsetenv("VESPRA_WIN_INI");

  const TDateSettings s = LoadDateSettings(profile, kNoStrings);
  EXPECT_EQ(s.ShortDateLayout, c.ShortDateLayout);
  EXPECT_LE(s.LongDateLayout.size(), TDateSettings::kLongLayoutCapacity);
  EXPECT_LE(s.AmText.size(), TDateSettings::kAmPmCapacity);
  EXPECT_LE(s.PmText.size(), TDateSettings::kAmPmCapacity);
  // A row that is not reported must be wholly silent: any output at all fails it.
  if (c.Reported) EXPECT_NE(err.find(path.string()), std::string::npos) << "stderr: " << err;
  else EXPECT_EQ(err, "");
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Any byte value
// can turn up, NULs and line ends included.
std::string Junk(std::size_t n) {
  std::mt19937 random(8);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(random() & 0xFF);
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFile,
    ::testing::Values(
        TProfileCase{"Missing", [](const fs::path& d) { return d / "win.ini"; }, "m/d/yy", false},
        TProfileCase{"Empty",
                     [](const fs::path& d) {
                       Write(d / "win.ini", "");
                       return d / "win.ini";
                     },
                     "m/d/yy", false},
        TProfileCase{"Unreadable",
                     [](const fs::path& d) {
                       // The layout differs from the default, so a read that succeeded after all
                       // would show as "yyyy".
                       Write(d / "win.ini", "[intl]\nsShortDate=yyyy\n");
                       chmod((d / "win.ini").c_str(), 0);
                       return d / "win.ini";
                     },
                     "m/d/yy", true},
        TProfileCase{"Directory",
                     [](const fs::path& d) {
                       fs::create_directory(d / "win.ini");
                       return d / "win.ini";
                     },
                     "m/d/yy", true},
        TProfileCase{"ThroughAFile",
                     [](const fs::path& d) {
                       // A regular file stands where a directory is needed, so opening the path
                       // fails with ENOTDIR rather than ENOENT. That must be reported, while the
                       // plainly missing file stays silent.
                       Write(d / "config", "[intl]\nsShortDate=yyyy\n");
                       return d / "config" / "win.ini";
                     },
                     "m/d/yy", true},
        TProfileCase{"BinaryJunk",
                     [](const fs::path& d) {
                       // The line end after the first junk closes its last line, so that [intl]
                       // starts a line of its own.
                       Write(d / "win.ini",
                             Junk(65536) + "\n[intl]\nsShortDate=dd/MM/yyyy\n" + Junk(4096));
                       return d / "win.ini";
                     },
                     "dd/MM/yyyy", false},
        TProfileCase{"NulBytesInLines",
                     [](const fs::path& d) {
                       static const char kText[] = "[intl]\ns1159=a\0b\nsDate=\0\nsShortDate=yyyy\n";
                       // The length is passed because a string built from the pointer alone would
                       // end at the first NUL, after "s1159=a". The 1 taken off is the literal's
                       // own terminator.
                       Write(d / "win.ini", std::string(kText, sizeof kText - 1));
                       return d / "win.ini";
                     },
                     "yyyy", false},
        // A settings file is a few lines: one over 1 MiB is not read at all.
        TProfileCase{"LargerThanTheCap",
                     [](const fs::path& d) {
                       // The value alone is 33,554,432 bytes, 32 times the cap. Reading just the
                       // start of the file would give fifteen d's, so the default shows that
                       // nothing was taken from it.
                       Write(d / "win.ini", "[intl]\nsShortDate=" + std::string(32 << 20, 'd'));
                       return d / "win.ini";
                     },
                     "m/d/yy", true},
        TProfileCase{"OneHugeLineUnderTheCap",
                     [](const fs::path& d) {
                       // 18 bytes of header and key plus 1,000,000 make 1,000,018, under the cap
                       // of 1,048,576. The file is therefore read, and the value is cut to 15
                       // characters.
                       Write(d / "win.ini", "[intl]\nsShortDate=" + std::string(1000000, 'd'));
                       return d / "win.ini";
                     },
                     std::string(15, 'd'), false},
        TProfileCase{"HugeLineWithoutKey",
                     [](const fs::path& d) {
                       // The long line has neither a closing bracket nor an equals sign, and it
                       // must not hide the section that follows it.
                       Write(d / "win.ini", std::string(1000000, '[') + "\n[intl]\nsShortDate=y\n");
                       return d / "win.ini";
                     },
                     "y", false},
        TProfileCase{"DuplicatedSectionsAndKeys",
                     [](const fs::path& d) {
                       // The first key in the first matching section wins. Each other candidate
                       // has a value of its own, so a failure shows which was taken: the repeated
                       // key (dd.MM.yy), the other section (x), the section in capitals (d/M/yy)
                       // or the repeated section (m).
                       Write(d / "win.ini",
                             "[intl]\nsShortDate=yyyy/M/d\nsShortDate=dd.MM.yy\n[other]\n"
                             "sShortDate=x\n[INTL]\nSSHORTDATE=d/M/yy\n[intl]\nsShortDate=m\n");
                       return d / "win.ini";
                     },
                     "yyyy/M/d", false},
        TProfileCase{"ValuesOf1000Characters",
                     [](const fs::path& d) {
                       const std::string v(1000, 'M');
                       // This row also overfills the long layout and the AM and PM texts, which
                       // the capacity checks in the test body are there for.
                       Write(d / "win.ini", "[intl]\nsShortDate=" + v + "\nsLongDate=" + v +
                                                "\ns1159=" + v + "\ns2359=" + v + "\nsDate=" + v +
                                                "\n");
                       return d / "win.ini";
                     },
                     std::string(15, 'M'), false},
        TProfileCase{"ManyLines",
                     [](const fs::path& d) {
                       std::string text = "[intl]\n";
                       // The lines come to 708,890 bytes, so the file stays under the cap. The
                       // wanted key is written after all 80,000 of them, so a load that gave up
                       // part way would return the default.
                       for (int i = 0; i < 80000; ++i) text += "k" + std::to_string(i) + "=v\n";
                       Write(d / "win.ini", text + "sShortDate=d/m/y\n");
                       return d / "win.ini";
                     },
                     "d/m/y", false}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vespra::test
