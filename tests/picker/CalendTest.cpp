// CALEND as a host calls it: each case loads a built edition in a child process, with its own
// settings file and headless input script, and checks the buffer, the returned pointer and the
// status line afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>
#include <string>

#include "platform/gfx/Png.h"
#include "tests/support/CalendCases.h"
#include "tests/support/CalendHarness.h"
#include "tests/support/CalendPictures.h"
#include "tests/support/DialogGeometry.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"

namespace vespra::test {
namespace {

// The result and the buffer of each call the driver made, one "RESULT BUFFER" line each; every
// other line of the driver as it stands.
std::string Calls(const TChildResult& r) {
  std::string out;
  for (const TDriverLine& l : DriverLines(r.Out))
    out += l.Word == "call" ? l["result"] + " " + l["buffer"] + "\n" : l.Word + "\n";
  return out;
}

class CalendTest : public ::testing::Test {
 protected:
  // The settings file of this case: the [intl] lines given, or none at all.
  std::string SettingsFile(const std::string& intl) {
    const std::string path = Dir_.File("win.ini");
    std::remove(path.c_str());
    if (!intl.empty()) std::ofstream(path) << "[intl]\n" << intl << "\n";
    return path;
  }

  // The driver on an edition ("US", "FR") on the headless backend, with the status channel.
  // The caller's buffer ends where a page the process may not touch starts, so a read or write
  // past its 256 bytes ends the driver (and fails the case) at once.
  TChildResult Run(std::string_view edition, const std::string& intl, const std::string& script,
                   const std::vector<std::string>& commands) {
    TChildOptions o = Headless(script);
    o.Env["VESPRA_WIN_INI"] = SettingsFile(intl);
    o.Status = TStatusChannel::Pipe;
    return Drive("VESPRA" + std::string(edition), commands, o);
  }

  TTempDir Dir_{"vespra-picker"};
};

class CalendCases : public CalendTest, public ::testing::WithParamInterface<std::string> {};

// Every case of a group of the table the Windows tests run too (tests/support/CalendCases.txt),
// against each edition it names.
TEST_P(CalendCases, BehaveAsTheTableSays) {
  for (const TCalendCase& c : CalendCaseGroup(GetParam()))
    for (const std::string& edition : c.Editions) {
      SCOPED_TRACE(edition + ": " + c.Name);
      std::string intl;
      for (const std::string& line : c.Settings) intl += line + "\n";
      const TChildResult r = Run(edition, intl, c.Script,
                                 {"text", c.Text, "call", std::to_string(c.Week), std::to_string(c.Auto)});
      const std::string buffer = c.Buffer == "TODAY" ? TodayText() : c.Buffer;
      EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
      EXPECT_EQ(Calls(r), "same " + buffer + "\n") << r.Err;
      EXPECT_EQ(r.Status, c.Status + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CalendCases, ::testing::ValuesIn(CalendCaseGroups()),
                         [](const auto& info) { return info.param; });

// The dialog a call shows is the picture of the reference, pixel for pixel; the Windows editions
// are held to the same files.
TEST_F(CalendTest, PicturesAsTheReferences) {
  for (const TCalendPicture& p : kCalendPictures) {
    SCOPED_TRACE(p.Reference);
    const std::string shot = Dir_.File(p.Reference);
    const TChildResult r = Run(p.Edition, "", "shot " + shot + "; close",
                               {"text", kCalendPictureDate, "call", std::to_string(p.Week), "0"});
    ASSERT_EQ(r.Status, "closed\n") << r.Err;
    const std::optional<gfx::TFramebuffer> picture = gfx::ReadPng(shot);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(MatchesReference(*picture, std::string(VESPRA_SOURCE_DIR) + "/tests/picker/ref/" + p.Reference, 0));
  }
}

// A text without a NUL in the buffer's 256 bytes is read as its first 255 characters; nothing
// past the 256 bytes is read or written (the driver would die of it).
TEST_F(CalendTest, LongTextWithoutNul) {
  const TChildResult r = Run("US", "", "close", {"fill", "31", "call", "0", "0"});
  EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
  EXPECT_EQ(Calls(r), "same " + TodayText() + "\n") << r.Err;
  EXPECT_EQ(r.Status, "closed\n");
}

TEST_F(CalendTest, NullReturnsNullShowsNothingAndSaysWhy) {
  const TChildResult r = Run("US", "", "shot " + Dir_.File("never.png"), {"null", "0", "0"});
  EXPECT_EQ(r.Out, "null result=null\n");
  EXPECT_EQ(r.Status, "refused\n");
  EXPECT_EQ(r.Err, "vespra: CALEND refused: the date buffer is null\n");
  EXPECT_NE(access(Dir_.File("never.png").c_str(), F_OK), 0) << "a dialog was shown";
}

// Without a display the buffer stays as it was, one line on standard error says why and the
// status line carries the reason.
TEST_F(CalendTest, NoDisplay) {
  for (const auto& [name, env] : std::vector<std::pair<std::string, std::map<std::string, std::optional<std::string>>>>{
           {"no DISPLAY", {{"VESPRA_BACKEND", std::nullopt}, {"DISPLAY", std::nullopt}}},
           {"a display that is not there", {{"VESPRA_BACKEND", std::nullopt}, {"DISPLAY", ":987"}}},
           {"a bad input script", {{"VESPRA_BACKEND", "headless"}, {"VESPRA_INPUT", "jump 1 2"}}},
       }) {
    SCOPED_TRACE(name);
    TChildOptions o;
    o.Env = env;
    o.Env["VESPRA_WIN_INI"] = SettingsFile("");
    o.Status = TStatusChannel::Pipe;
    const TChildResult r = Drive("VESPRAUS", {"text", "03/05/1997", "call", "0", "0"}, o);
    EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
    EXPECT_EQ(Calls(r), "same 03/05/1997\n");
    ASSERT_EQ(r.Status.rfind("nodisplay ", 0), 0u) << r.Status;
    EXPECT_EQ(r.Status.back(), '\n');
    EXPECT_EQ(std::count(r.Status.begin(), r.Status.end(), '\n'), 1);
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_EQ(r.Err.rfind("vespra: ", 0), 0u) << r.Err;
  }
}

// Nothing of a call carries over to the next: not the date, not the week start.
TEST_F(CalendTest, TwoCallsInARow) {
  const TChildResult r = Run("US", "", "type +; close",
                             {"text", "3/5/97", "call", "6", "0",  //
                              "env", "VESPRA_INPUT=click " + CellPoint(6, 1), "text", "11/15/97",
                              "call", "0", "1",  //
                              "env", "VESPRA_INPUT=close", "text", "", "call", "0", "0"});
  EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
  EXPECT_EQ(Calls(r), "same 3/6/97\nsame 11/1/97\nsame " + TodayText() + "\n") << r.Err;
  EXPECT_EQ(r.Status, "closed\nclosed\nclosed\n");
}

// WEP returns 1, may run twice, and a call after it loads the library state again.
TEST_F(CalendTest, WepAndACallAfterIt) {
  const TChildResult r =
      Run("US", "", "close", {"wep", "wep", "text", "3/5/97", "call", "0", "0", "wep"});
  EXPECT_EQ(Calls(r), "wep\nwep\nsame 3/5/97\nwep\n") << r.Err;
  for (const TDriverLine& wep : Lines(r, "wep")) EXPECT_EQ(wep["result"], "1");
  EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
}

// Unloading with dlclose after a call, and ending the process with the library still loaded,
// both end cleanly.
TEST_F(CalendTest, UnloadAndExit) {
  TChildResult r = Run("US", "", "close", {"text", "3/5/97", "call", "0", "0", "dlclose"});
  EXPECT_EQ(Calls(r), "same 3/5/97\ndlclose\n");
  EXPECT_EQ(r.Lines().back(), "dlclose 0");
  EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
  EXPECT_EQ(r.Err, "");
  r = Run("FR", "", "close", {"text", "3/5/97", "call", "0", "0", "keep"});
  EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
  EXPECT_EQ(r.Err, "");
}

// Each dialog is destroyed when its call returns: a thousand calls hold no more memory than the
// first few.
TEST_F(CalendTest, AThousandCallsCostNoMoreThanOne) {
  std::vector<std::string> commands = {"text", "3/5/97"};
  for (int i = 0; i < 20; ++i) commands.insert(commands.end(), {"call", "0", "0"});
  commands.push_back("heap");
  for (int i = 0; i < 1000; ++i) commands.insert(commands.end(), {"call", "0", "0"});
  commands.push_back("heap");
  const TChildResult r = Run("US", "", "close", commands);
  std::vector<std::string> heap;
  for (const std::string& line : r.Lines())
    if (line.rfind("heap ", 0) == 0) heap.push_back(line.substr(5));
  ASSERT_EQ(heap.size(), 2u) << r.Err;
  const long before = std::stol(heap[0]), after = std::stol(heap[1]);
  EXPECT_LT(after - before, 256 * 1024) << "heap grew from " << before << " to " << after;
}

// The status line is written only to a descriptor the variable names; a bad value is ignored.
TEST_F(CalendTest, StatusLineOnlyWhenAsked) {
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(), std::optional<std::string>("abc"),
        std::optional<std::string>("99"), std::optional<std::string>("-1"),
        std::optional<std::string>("3x")}) {
    SCOPED_TRACE(value.value_or("<unset>"));
    TChildOptions o = Headless("close");
    o.Env["VESPRA_WIN_INI"] = SettingsFile("");
    o.Env["VESPRA_STATUS_FD"] = value;
    const TChildResult r = Drive("VESPRAUS", {"text", "3/5/97", "call", "0", "0"}, o);
    EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
    EXPECT_EQ(Calls(r), "same 3/5/97\n") << r.Err;
    EXPECT_EQ(r.Status, "");
  }
}

// A status reader that has gone away costs the host nothing: no SIGPIPE ends it.
TEST_F(CalendTest, StatusLineToAReaderThatHasGone) {
  const TChildResult r = Run("US", "", "close",
                             {"brokenpipe", "VESPRA_STATUS_FD", "text", "3/5/97", "call", "0", "0",
                              "text", "03/06/1997", "call", "0", "0"});
  EXPECT_EQ(r.Signal, 0);
  EXPECT_EQ(Calls(r), "same 3/5/97\nsame 3/6/97\n") << r.Err;
}

// Each deliverable exports CALEND and WEP and nothing else, under its own SONAME.
TEST(Deliverables, ExportExactlyCalendAndWep) {
  for (const char* edition : {"US", "FR"}) {
    SCOPED_TRACE(edition);
    const std::string path = EditionPath("VESPRA" + std::string(edition));
    FILE* nm = popen(("nm -D --defined-only '" + path + "'").c_str(), "r");
    ASSERT_NE(nm, nullptr);
    std::set<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, nm)) {
      std::string s(line);
      s.erase(s.find_last_not_of("\n") + 1);
      names.insert(s.substr(s.rfind(' ') + 1));
    }
    EXPECT_EQ(pclose(nm), 0);
    EXPECT_EQ(names, (std::set<std::string>{"CALEND", "WEP"}));

    FILE* od = popen(("objdump -p '" + path + "'").c_str(), "r");
    ASSERT_NE(od, nullptr);
    std::string soname;
    while (std::fgets(line, sizeof line, od)) {
      std::string s(line);
      if (s.find("SONAME") != std::string::npos) soname = s.substr(s.find_last_of(' ') + 1);
    }
    pclose(od);
    EXPECT_EQ(soname, "VESPRA" + std::string(edition) + ".so\n");
  }
}

}  // namespace
}  // namespace vespra::test
