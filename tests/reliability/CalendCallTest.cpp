// CALEND as hosts call it, through the built editions: what the buffer holds, the two number
// arguments over their whole range, bad headless scripts and bad settings files. Each case runs
// in a child process on a buffer that ends where an unreadable page begins, so reading or writing
// past byte 256 ends the child, and the case reports how. Expected everywhere: the pointer passed
// in comes back, the host survives, and the buffer holds the dialog's text when it closed, or
// is left exactly as it was when the dialog could not run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/CalendHarness.h"
#include "tests/support/TempDir.h"

namespace vespra::test {
namespace {

namespace fs = std::filesystem;

struct TCallCase {
  const char* Name;
  std::vector<std::string> Setup;  // driver commands before the call (text, fill, env)
  std::string Script;              // VESPRA_INPUT
  int Week = 0, Auto = 0;
  // The buffer afterwards (driver escaping), or nullopt: left exactly as it was.
  std::optional<std::string> Buffer;
  std::string Stderr = "";  // standard error must contain this, when not empty
};

const std::string kToday = TodayText();

void RunCase(const TCallCase& c, const std::string& module = "VESPRAUS",
             TChildOptions options = {}) {
  TChildOptions o = Headless(c.Script);
  for (auto& [k, v] : options.Env) o.Env[k] = v;
  o.Input = options.Input;
  std::vector<std::string> commands = c.Setup;
  commands.insert(commands.end(), {"call", std::to_string(c.Week), std::to_string(c.Auto)});
  const TChildResult r = Drive(module, commands, o);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  const auto calls = Lines(r, "call");
  ASSERT_EQ(calls.size(), 1u) << r.Out;
  EXPECT_EQ(calls[0]["result"], "same");
  if (c.Buffer) {
    EXPECT_EQ(calls[0]["intact"], "0") << "the dialog did not write the buffer; " << r.Err;
    // A case expecting today's text may have run across midnight: the new day counts too.
    const bool today = *c.Buffer == kToday && calls[0]["buffer"] == TodayText();
    if (!today) {
      EXPECT_EQ(calls[0]["buffer"], *c.Buffer) << r.Err;
    }
  } else {
    EXPECT_EQ(calls[0]["intact"], "1") << "buffer now " << calls[0]["buffer"];
  }
  if (!c.Stderr.empty()) {
    EXPECT_NE(r.Err.find(c.Stderr), std::string::npos) << r.Err;
  }
}

std::string Text(const std::string& bytes) { return Escaped(bytes); }

class CalendBuffer : public ::testing::TestWithParam<TCallCase> {};
TEST_P(CalendBuffer, ComesBackAsTheDialogLeftIt) { RunCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Table, CalendBuffer,
    ::testing::Values(
        TCallCase{"Empty", {"text", ""}, "close", 0, 0, kToday},
        TCallCase{"Date", {"text", "03/05/1997"}, "close", 0, 0, "3/5/97"},
        // No NUL anywhere in the 256 bytes: 255 characters are read, nothing past the buffer.
        TCallCase{"NoNulDigits", {"fill", "31"}, "close", 0, 0, kToday},
        TCallCase{"NoNulBlanks", {"fill", "20"}, "close", 0, 0, kToday},
        TCallCase{"NoNulHighBytes", {"fill", "FF"}, "close", 0, 0, kToday},
        TCallCase{"Chars255", {"text", Text("3/5/1997" + std::string(247, ' '))}, "close", 0, 0,
                  "3/5/97"},
        TCallCase{"Chars256NoNul", {"text", Text("3/5/1997" + std::string(247, ' ') + "x")},
                  "close", 0, 0, "3/5/97"},
        TCallCase{"Chars300NoNul",
                  {"text", Text("3/5/1997" + std::string(247, ' ') + std::string(45, 'x'))},
                  "close", 0, 0, "3/5/97"},
        TCallCase{"HighBytes", {"text", Text("\xE9\xFB\x80\x81\x8D\xA0\xFF")}, "close", 0, 0,
                  kToday},
        TCallCase{"ControlCharacters", {"text", Text("\x1B[31m\r\n\t\b\x7F")}, "close", 0, 0,
                  kToday},
        TCallCase{"DateThenControl", {"text", Text("3/5/1997\x01")}, "close", 0, 0, kToday},
        TCallCase{"FormatDirectives", {"text", "%s%n%x%s"}, "close", 0, 0, kToday},
        // What the user typed goes back as typed, and a long typing is cut to 255 characters.
        TCallCase{"TypedTextKept", {"text", "3/5/97"}, "type garbage; key alt+F4", 0, 0,
                  "garbage"},
        TCallCase{"TypedHighBytes", {"text", "3/5/97"}, "type \xC3\xA9t\xC3\xA9; key alt+F4", 0,
                  0, "\\xE9t\\xE9"},
        TCallCase{"Typed300Characters", {"text", "3/5/97"},
                  "type " + std::string(300, 'x') + "; key alt+F4", 0, 0, std::string(255, 'x')},
        // The run ends without the dialog closing: the buffer keeps every byte.
        TCallCase{"ScriptRunsOut", {"text", "03/05/1997"}, "", 0, 0, std::nullopt},
        TCallCase{"ScriptRunsOutNoNul", {"fill", "31"}, "key Tab", 0, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CalendNull, ReturnsNullAtOnceAndSaysWhy) {
  const TChildResult r = Drive("VESPRAUS", {"null", "0", "0", "null", "1", "1"}, Headless("close"));
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  const auto lines = Lines(r, "null");
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& l : lines) EXPECT_EQ(l["result"], "null");
  EXPECT_NE(r.Err.find("null"), std::string::npos)
      << "the refusal was not said on standard error: " << r.Err;
}

// A host may call WEP itself, more than once, and call again afterwards.
TEST(CalendAfterWep, CallsStillWork) {
  const TChildResult r = Drive("VESPRAUS",
                               {"wep", "text", "03/05/1997", "call", "0", "0", "wep", "wep",
                                "text", "12/31/1999", "call", "0", "0", "wep"},
                               Headless("close"));
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  const auto calls = Lines(r, "call");
  ASSERT_EQ(calls.size(), 2u) << r.Out;
  EXPECT_EQ(calls[0]["buffer"], "3/5/97");
  EXPECT_EQ(calls[1]["buffer"], "12/31/99");
  for (const auto& w : Lines(r, "wep")) EXPECT_EQ(w["result"], "1");
}

// The week start's low byte is the first weekday; any 16-bit value must be safe, and the date
// comes back unchanged whatever the grid made of the day names.
class CalendWeekStart : public ::testing::TestWithParam<int> {};
TEST_P(CalendWeekStart, IsSafeForEveryValue) {
  RunCase({"", {"text", "03/05/1997"}, "close", GetParam(), 0, "3/5/97"});
}
INSTANTIATE_TEST_SUITE_P(Samples, CalendWeekStart,
                         ::testing::Values(0, 1, 6, 7, 8, 13, 127, 128, 255, 256, 257, 262, 263,
                                           0x7FFF, 0x8000, 0x8006, 0xFF00, 0xFFFE, 0xFFFF));

// Enter in the date box closes the dialog only when auto-close is set; any non-zero value
// counts. Without it the script runs out and the buffer is left alone.
struct TAutoCase {
  int Auto;
  bool Closes;
};
class CalendAutoClose : public ::testing::TestWithParam<TAutoCase> {};
TEST_P(CalendAutoClose, AnyNonZeroValueCloses) {
  const TAutoCase& c = GetParam();
  RunCase({"", {"text", "03/05/1997"}, "key Return", 0, c.Auto,
           c.Closes ? std::optional<std::string>("3/5/97") : std::nullopt});
}
INSTANTIATE_TEST_SUITE_P(Values, CalendAutoClose,
                         ::testing::Values(TAutoCase{0, false}, TAutoCase{1, true},
                                           TAutoCase{256, true}, TAutoCase{65535, true}));

// Bad input scripts never start the dialog and say which step is wrong; odd but valid ones run.
class CalendScript : public ::testing::TestWithParam<TCallCase> {};
TEST_P(CalendScript, IsRefusedOrRuns) { RunCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Table, CalendScript,
    ::testing::Values(
        TCallCase{"UnknownStep", {"text", "03/05/1997"}, "frobnicate; close", 0, 0, std::nullopt,
                  "frobnicate"},
        TCallCase{"MissingArgument", {"text", "03/05/1997"}, "click 10; close", 0, 0,
                  std::nullopt, "click 10"},
        TCallCase{"UnknownKey", {"text", "03/05/1997"}, "key alt+NoSuchKey", 0, 0, std::nullopt,
                  "NoSuchKey"},
        TCallCase{"OutsideTheWindow", {"text", "03/05/1997"},
                  "click -50 -50; click 5000 5000; dblclick -100000 100000; "
                  "press 100 -1; move 191 160; release 192 161; close",
                  0, 1, "3/5/97"},
        TCallCase{"OnlyComments", {"text", "03/05/1997"}, "# nothing\n\n;;", 0, 0,
                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

// The status channel of the vespra command, named by a variable the host's environment may hold
// anything in: whatever it names, the call works and the host is not stopped by SIGPIPE.
class CalendStatusChannel : public ::testing::TestWithParam<TCallCase> {};
TEST_P(CalendStatusChannel, NeverHurtsTheCall) { RunCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Table, CalendStatusChannel,
    ::testing::Values(
        TCallCase{"NotANumber", {"env", "VESPRA_STATUS_FD=two", "text", "03/05/1997"}, "close",
                  0, 0, "3/5/97"},
        TCallCase{"Negative", {"env", "VESPRA_STATUS_FD=-1", "text", "03/05/1997"}, "close", 0,
                  0, "3/5/97"},
        TCallCase{"Overflows", {"env", "VESPRA_STATUS_FD=99999999999999999999", "text",
                                "03/05/1997"}, "close", 0, 0, "3/5/97"},
        TCallCase{"NotOpen", {"env", "VESPRA_STATUS_FD=999", "text", "03/05/1997"}, "close", 0, 0,
                  "3/5/97"},
        TCallCase{"ReadOnlyDescriptor", {"env", "VESPRA_STATUS_FD=0", "text", "03/05/1997"},
                  "close", 0, 0, "3/5/97"},
        TCallCase{"ReaderGone", {"brokenpipe", "VESPRA_STATUS_FD", "text", "03/05/1997"},
                  "close", 0, 0, "3/5/97"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Coordinates at the ends of int: the script takes them, and the dialog must neither crash nor
// compute past the end of int with them (the sanitizer build checks the second).
TEST(CalendScriptExtremes, CoordinatesAtTheEndsOfInt) {
  RunCase({"", {"text", "03/05/1997"},
           "dblclick -2147483648 2147483647; move 2147483647 -2147483648; close", 0, 1,
           "3/5/97"});
}

TEST(CalendScriptSize, OneMegabyteScriptRuns) {
  TTempDir dir;
  const fs::path file = dir.Path() / "script";
  {
    std::ofstream out(file);
    std::size_t size = 0;
    for (int i = 0; size < (1u << 20); ++i) {
      const std::string step = "move " + std::to_string(i % 191) + " 70; wait 1\n";
      out << step;
      size += step.size();
    }
    out << "close\n";
    out.close();
    // A short write (a full disk) would leave a script that never closes the dialog.
    ASSERT_FALSE(out.fail()) << "cannot write " << file;
  }
  TChildOptions o = Headless("");
  const TChildResult r = Drive("VESPRAUS",
                               {"envfile", "VESPRA_INPUT=" + file.string(), "text", "03/05/1997",
                                "call", "0", "0"},
                               o);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  const auto calls = Lines(r, "call");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["result"], "same");
  EXPECT_EQ(calls[0]["buffer"], "3/5/97");
}

// Settings files the library reads once, at load. Each gives a working dialog; a date layout
// that refers to itself renders as nothing instead of without end. Whatever stands at the path,
// the load never waits on it and never reads more than a settings file's cap: a FIFO (with or
// without a writer), a device, standard input that nobody types on, a file over the cap all give
// the defaults and a line on standard error.
enum class TPlace { File, Directory, Fifo, FifoWithSilentWriter, DevZero, DevStdin };

struct TSettingsCase {
  const char* Name;
  std::string Ini;  // the file's text, for TPlace::File
  std::string Text;
  std::string Buffer;
  bool Reported = false;  // standard error names the file
  TPlace Place = TPlace::File;
};

class CalendSettings : public ::testing::TestWithParam<TSettingsCase> {};

TEST_P(CalendSettings, GiveAWorkingDialog) {
  const TSettingsCase& c = GetParam();
  TTempDir dir;
  fs::path ini = dir.Path() / "win.ini";
  TChildOptions o;
  int writer = -1;
  switch (c.Place) {
    case TPlace::File: std::ofstream(ini, std::ios::binary) << c.Ini; break;
    case TPlace::Directory: fs::create_directory(ini); break;
    case TPlace::Fifo:
    case TPlace::FifoWithSilentWriter:
      ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0);
      // A writer that holds the FIFO open and never writes: a read would wait for ever.
      if (c.Place == TPlace::FifoWithSilentWriter) writer = open(ini.c_str(), O_RDWR | O_NONBLOCK);
      break;
    case TPlace::DevZero: ini = "/dev/zero"; break;
    case TPlace::DevStdin:
      ini = "/dev/stdin";
      o.Input = TInput::Silent;
      break;
  }
  o.Env["VESPRA_WIN_INI"] = ini.string();
  TCallCase call{c.Name, {"text", Text(c.Text)}, "close", 0, 0, c.Buffer,
                 c.Reported ? ini.string() : ""};
  RunCase(call, "VESPRAUS", o);
  if (writer >= 0) close(writer);
}

// A settings file of exactly `size` bytes that sets the short date layout to `layout` and pads
// the rest of the line.
std::string SettingsOfSize(const std::string& layout, std::size_t size) {
  std::string text = "[intl]\nsShortDate=" + layout;
  text.resize(size, 'x');
  return text;
}

std::string Junk() {
  std::mt19937 random(3);
  std::string s(100000, '\0');
  for (char& ch : s) ch = static_cast<char>(random());
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CalendSettings,
    ::testing::Values(
        TSettingsCase{"Directory", "", "5/5/1997", "5/5/97", true, TPlace::Directory},
        TSettingsCase{"FifoWithoutWriter", "", "5/5/1997", "5/5/97", true, TPlace::Fifo},
        TSettingsCase{"FifoWithSilentWriter", "", "5/5/1997", "5/5/97", true,
                      TPlace::FifoWithSilentWriter},
        TSettingsCase{"DevZero", "", "5/5/1997", "5/5/97", true, TPlace::DevZero},
        TSettingsCase{"SilentStandardInput", "", "5/5/1997", "5/5/97", true, TPlace::DevStdin},
        TSettingsCase{"Empty", "", "5/5/1997", "5/5/97"},
        TSettingsCase{"BinaryJunk", Junk(), "5/5/1997", "5/5/97"},
        TSettingsCase{"OneHugeLineAtTheCap", SettingsOfSize("yyyy/m/d", 1 << 20), "1997/5/6",
                      "1997/5/6xxxxxxx"},
        TSettingsCase{"OneByteOverTheCap", SettingsOfSize("yyyy/m/d", (1 << 20) + 1),
                      "5/6/1997", "5/6/97", true},
        TSettingsCase{"DuplicatedSectionsAndKeys",
                      "[intl]\nsShortDate=yyyy-m-d\nsDate=-\n[intl]\nsShortDate=d.m.yy\n"
                      "[INTL]\nSDATE=.\n",
                      "1997-05-06", "1997-5-6"},
        TSettingsCase{"EveryElement", "[intl]\nsShortDate=dddd d mmmm yy\n", "5/5/1997",
                      "Monday 5 May 97"},
        TSettingsCase{"EveryElementThroughTheLongLayout",
                      "[intl]\nsShortDate=dddddd\nsLongDate=d dd ddd dddd m mm mmm mmmm yyyy\n",
                      "5/5/1997", "5 05 Mon Monday 5 05 May May 1997"},
        TSettingsCase{"TimeElements", "[intl]\nsShortDate=d hh:nn:ss AMPM\n", "5/5/1997",
                      "5 12:00:00 am"},
        TSettingsCase{"UnclosedQuote", "[intl]\nsShortDate=d 'x\n", "5/5/1997", "5 x"},
        TSettingsCase{"ShortRefersToItself", "[intl]\nsShortDate=ddddd\n", "5/5/1997", ""},
        TSettingsCase{"LongRefersToItself", "[intl]\nsShortDate=dddddd\nsLongDate=dddddd d\n",
                      "5/5/1997", " 5"},
        TSettingsCase{"LayoutsReferToEachOther",
                      "[intl]\nsShortDate=dddddd|c\nsLongDate=ddddd|c\n", "5/5/1997", "||"},
        TSettingsCase{"Values1000Long",
                      "[intl]\nsShortDate=" + std::string(1000, 'd') + "\nsLongDate=mmmm d " +
                          std::string(1000, 'y') + "\ns1159=" + std::string(1000, 'a') + "\n",
                      "5/5/1997", "May 5 1997"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vespra::test
