// The editions as a Windows host calls them, under Wine: each DLL loaded by its name from this
// program's folder, CALEND found by name and by ordinal 1 and called with the Windows API
// convention, on the headless backend with the scripts of the Linux tests. The table of
// behaviour cases that the Linux tests run (tests/support/CalendCases.txt), in each edition it
// names; the buffer contract; the date settings as WIN.INI gives them; WEP, unloads and loads;
// and the dialog's pictures against the references the Linux editions are held to.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "EditionDll.h"
#include "GuardedBuffer.h"
#include "WinIniKeys.h"
#include "platform/gfx/Png.h"
#include "tests/support/ByteEscapes.h"
#include "tests/support/CalendCases.h"
#include "tests/support/CalendPictures.h"
#include "tests/support/DialogGeometry.h"

namespace vespra::test {
namespace {

// The headless backend with a script, for the calls made while the object lives. The DLL reads
// the variables from the C run time's environment, which it shares with this program.
class THeadless {
 public:
  explicit THeadless(const std::string& script) {
    _putenv_s("VESPRA_BACKEND", "headless");
    _putenv_s("VESPRA_INPUT", script.c_str());
  }
  ~THeadless() {
    _putenv_s("VESPRA_BACKEND", "");  // an empty value removes the variable
    _putenv_s("VESPRA_INPUT", "");
  }
  THeadless(const THeadless&) = delete;
  THeadless& operator=(const THeadless&) = delete;
};

// Today's date in the layout m/d/yy.
std::string TodayText() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%u/%u/%02u", unsigned(now.wMonth), unsigned(now.wDay), unsigned(now.wYear % 100));
  return text;
}

// The [intl] keys of a case: the layout and separator the Linux tests have without a settings
// file (Windows always has some), then the case's own lines "key=value".
void SetSettings(TWinIniKeys& keys, const std::vector<std::string>& lines) {
  keys.Set("intl", "sDate", "/");
  keys.Set("intl", "sShortDate", "m/d/yy");
  for (const std::string& line : lines) {
    const std::size_t eq = line.find('=');
    ASSERT_NE(eq, std::string::npos) << line;
    keys.Set("intl", line.substr(0, eq), line.substr(eq + 1).c_str());
  }
}

// A folder of this test's own under the system's temporary folder, with forward slashes, as the
// headless scripts name their files.
std::string TempFile(const std::string& name) {
  char dir[MAX_PATH];
  const DWORD n = GetTempPathA(sizeof dir, dir);
  std::string path = std::string(dir, n) + "vespra-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(path.c_str(), nullptr);
  path += "\\" + name;
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// ---- the table ----

class CalendTable : public ::testing::TestWithParam<std::string> {};

TEST_P(CalendTable, BehavesAsTheTableSays) {
  int calls = 0;
  for (const TCalendCase& c : CalendCaseGroup(GetParam()))
    for (const std::string& edition : c.Editions) {
      SCOPED_TRACE(edition + ": " + c.Name);
      TWinIniKeys keys;
      SetSettings(keys, c.Settings);
      const THeadless headless(c.Script);
      // Loaded after the settings are written: the load reads them.
      const TEditionDll dll(edition);
      ASSERT_TRUE(dll.Loaded()) << dll.Name() << ": error " << GetLastError();
      // Every other call goes through the ordinal.
      const TCalendFunction calend = dll.Calend(calls++ % 2 ? TLookup::ByOrdinal : TLookup::ByName);
      ASSERT_NE(calend, nullptr);
      TGuardedBuffer buffer;
      buffer.Set(UnescapeBytes(c.Text));
      const std::string before(buffer.Bytes());
      EXPECT_EQ(calend(buffer.Data(), std::uint16_t(c.Week), std::uint16_t(c.Auto)), buffer.Data());
      if (c.Status == "quit") {
        EXPECT_EQ(std::string(buffer.Bytes()), before) << "the buffer was written: " << EscapeBytes(buffer.Text());
      } else {
        EXPECT_EQ(EscapeBytes(buffer.Text()), c.Buffer == "TODAY" ? TodayText() : c.Buffer);
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CalendTable, ::testing::ValuesIn(CalendCaseGroups()),
                         [](const auto& info) { return info.param; });

// ---- the exports ----

class CalendEdition : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { SetSettings(Keys_, {}); }
  TWinIniKeys Keys_;
};

TEST_P(CalendEdition, ExportsCalendAndWepByNameAndOrdinalAndNothingElse) {
  const TEditionDll dll(GetParam());
  ASSERT_TRUE(dll.Loaded()) << dll.Name();
  ASSERT_NE(dll.Calend(TLookup::ByName), nullptr);
  EXPECT_EQ(dll.Calend(TLookup::ByName), dll.Calend(TLookup::ByOrdinal));
  ASSERT_NE(dll.Wep(TLookup::ByName), nullptr);
  EXPECT_EQ(dll.Wep(TLookup::ByName), dll.Wep(TLookup::ByOrdinal));
  // No decorated name beside the plain one, and nothing at a third ordinal.
  EXPECT_EQ(dll.Find(TLookup::ByName, "_CALEND@12", 0), nullptr);
  EXPECT_EQ(dll.Find(TLookup::ByName, "CALEND@12", 0), nullptr);
  EXPECT_EQ(dll.Find(TLookup::ByOrdinal, "", 3), nullptr);
}

// With caller and callee disagreeing on who removes the arguments (a 32-bit matter), the stack
// would drift with every call and the run would soon crash or read its arguments wrongly.
TEST_P(CalendEdition, ManyCallsThroughEitherLookupKeepTheirArguments) {
  const TEditionDll dll(GetParam());
  ASSERT_TRUE(dll.Loaded()) << dll.Name();
  for (TLookup lookup : {TLookup::ByName, TLookup::ByOrdinal}) {
    const TCalendFunction calend = dll.Calend(lookup);
    for (int i = 0; i < 50; ++i) {
      // Week start 6 and AutoClose on: a click on the first cell of the first row is the 1st of
      // November 1997, a Saturday.
      const THeadless pick("click " + CellPoint(0, 1));
      char buffer[256] = "11/15/97";
      ASSERT_EQ(calend(buffer, 6, 1), buffer);
      ASSERT_STREQ(buffer, "11/1/97") << "call " << i;
    }
  }
}

TEST_P(CalendEdition, WepReleasesTheLibraryAndTheNextCallReadsTheSettingsAfresh) {
  const TEditionDll dll(GetParam());
  ASSERT_TRUE(dll.Loaded());
  const THeadless headless("close");
  char buffer[256] = "3/5/97";
  dll.Calend(TLookup::ByName)(buffer, 0, 0);
  EXPECT_STREQ(buffer, "3/5/97");
  Keys_.Set("intl", "sShortDate", "m/d/yyyy");
  EXPECT_EQ(dll.Wep(TLookup::ByOrdinal)(0), 1);
  EXPECT_EQ(dll.Wep(TLookup::ByName)(0), 1);
  dll.Calend(TLookup::ByOrdinal)(buffer, 0, 0);
  EXPECT_STREQ(buffer, "3/5/1997");
}

// DllMain's unload is the same as WEP: a DLL freed and loaded again, many times over, starts
// afresh each time and serves its calls.
TEST_P(CalendEdition, LoadsAndUnloadsAgainAndAgain) {
  const THeadless headless("type +; close");
  for (int i = 0; i < 20; ++i) {
    const TEditionDll dll(GetParam());
    ASSERT_TRUE(dll.Loaded()) << "load " << i;
    char buffer[256] = "12/31/99";
    dll.Calend(TLookup::ByName)(buffer, 0, 0);
    ASSERT_STREQ(buffer, "1/1/00") << "load " << i;
  }
}

// ---- the buffer ----

TEST_P(CalendEdition, NullReturnsNullAndShowsNothing) {
  const std::string shot = TempFile("never.png");
  const THeadless headless("shot " + shot);
  const TEditionDll dll(GetParam());
  EXPECT_EQ(dll.Calend(TLookup::ByName)(nullptr, 0, 0), nullptr);
  EXPECT_EQ(GetFileAttributesA(shot.c_str()), INVALID_FILE_ATTRIBUTES) << "a dialog was shown";
}

struct TBufferCase {
  const char* Name;
  std::size_t Size;    // the host's buffer, which ends where memory ends
  std::string Before;  // its bytes (the rest zero); Size bytes without a NUL are read as 255
  std::string Script;
  std::string After;   // the text after the call
};

class CalendBuffer : public ::testing::TestWithParam<TBufferCase> {
 protected:
  void SetUp() override { SetSettings(Keys_, {}); }
  TWinIniKeys Keys_;
};

// At most the first 255 characters are read, the text and a NUL (at most 256 bytes) are
// written, and nothing past the 256th byte is touched, whatever the buffer's size.
TEST_P(CalendBuffer, IsReadAndWrittenWithinItsFirst256Bytes) {
  const TBufferCase& c = GetParam();
  const THeadless headless(c.Script);
  const TEditionDll dll("US");
  TGuardedBuffer buffer(c.Size);
  buffer.Set(c.Before);
  const std::string before(buffer.Bytes());
  ASSERT_EQ(dll.Calend(TLookup::ByName)(buffer.Data(), 0, 0), buffer.Data());
  const std::string after(buffer.Bytes());
  EXPECT_EQ(std::string(after.c_str()), c.After);
  if (c.Size > 256) {
    EXPECT_EQ(after.substr(256), before.substr(256)) << "bytes past the 256th were written";
  }
}

const std::string kDate255 = "3/5/1997" + std::string(247, ' ');

INSTANTIATE_TEST_SUITE_P(
    Cases, CalendBuffer,
    ::testing::Values(TBufferCase{"Chars255", 256, kDate255, "close", "3/5/97"},
                      TBufferCase{"Chars256NoNul", 256, kDate255 + "x", "close", "3/5/97"},
                      TBufferCase{"Chars300InABufferOf300", 300, kDate255 + std::string(44, 'x'), "close", "3/5/97"},
                      TBufferCase{"Typed255", 256, "3/5/97", "type " + std::string(255, 'x') + "; key alt+F4",
                                  std::string(255, 'x')},
                      TBufferCase{"Typed300InABufferOf300", 300, "3/5/97",
                                  "type " + std::string(300, 'x') + "; key alt+F4", std::string(255, 'x')}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- the pictures ----

// The Linux build's reference pictures, read where Wine shows the Linux file system (Z:).
std::string Reference(const char* file) { return std::string("Z:") + VESPRA_SOURCE_DIR + "/tests/picker/ref/" + file; }

TEST(CalendPictures, AreTheLinuxEditionsPicturesPixelForPixel) {
  TWinIniKeys keys;
  SetSettings(keys, {});
  for (const TCalendPicture& p : kCalendPictures) {
    SCOPED_TRACE(p.Reference);
    const std::string shot = TempFile(p.Reference);
    const THeadless headless("shot " + shot + "; close");
    const TEditionDll dll(p.Edition);
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", kCalendPictureDate);
    dll.Calend(TLookup::ByName)(buffer, std::uint16_t(p.Week), 0);
    std::string error;
    const std::optional<gfx::TFramebuffer> picture = gfx::ReadPng(shot, &error);
    ASSERT_TRUE(picture) << error;
    const std::optional<gfx::TFramebuffer> expected = gfx::ReadPng(Reference(p.Reference), &error);
    ASSERT_TRUE(expected) << error;
    ASSERT_EQ(picture->Width(), expected->Width());
    ASSERT_EQ(picture->Height(), expected->Height());
    int differences = 0;
    for (int y = 0; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x)
        if (picture->Pixel(x, y) != expected->Pixel(x, y) && ++differences <= 3)
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << picture->Pixel(x, y) << ", not "
                        << expected->Pixel(x, y);
    EXPECT_EQ(differences, 0) << "the picture is " << shot;
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, CalendEdition, ::testing::Values("US", "FR"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vespra::test
