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

#include "tests/support/CalendHarness.h"
#include "tests/support/DialogGeometry.h"
#include "tests/support/TempDir.h"

namespace vespra::test {
namespace {

// A typed year below 100 is taken as a recent one, so year 1 is reached from year 100 by steps.
std::string YearsBack(int n) {
  std::string script;
  for (int i = 0; i < n; ++i) script += "click " + kYearPrevButton + "; ";
  return script;
}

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

struct TCase {
  const char* Name;
  std::string Intl;    // [intl] lines of the settings file
  std::string Text;    // the buffer before the call (driver escapes)
  int Week, Auto;
  std::string Script;  // headless input
  std::string Buffer;  // the buffer after the call; "TODAY" stands for today's text
  const char* Status;  // the status line
};

void RunCases(CalendTest& test, std::string_view edition, const std::vector<TCase>& cases,
              TChildResult (CalendTest::*run)(std::string_view, const std::string&,
                                              const std::string&, const std::vector<std::string>&)) {
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TChildResult r = (test.*run)(edition, c.Intl, c.Script,
                                       {"text", c.Text, "call", std::to_string(c.Week),
                                        std::to_string(c.Auto)});
    const std::string buffer = c.Buffer == "TODAY" ? TodayText() : c.Buffer;
    EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
    EXPECT_EQ(Calls(r), "same " + buffer + "\n") << r.Err;
    EXPECT_EQ(r.Status, std::string(c.Status) + "\n");
  }
}

class CalendCases : public CalendTest {
 public:
  using CalendTest::Run;
};

// Opening on the caller's text, the date box, the keys and the steps, each ended by one of the
// close paths (or by the script running out, which leaves the buffer as it was).
TEST_F(CalendCases, OpeningTypingAndStepping) {
  const std::string yyyy = "sShortDate=m/d/yyyy";
  const std::vector<TCase> cases = {
      {"opens on the caller's date", "", "12/25/97", 0, 0, "click " + kCloseButton, "12/25/97",
       "closed"},
      {"the standard form of the caller's date", "", "03/05/1997", 0, 0, "close", "3/5/97",
       "closed"},
      {"an empty text opens on today", "", "", 0, 0, "close", "TODAY", "closed"},
      {"a text that is not a date opens on today", "", "garbage", 0, 0, "close", "TODAY", "closed"},
      {"leaving the box keeps today's year", "", "", 0, 0, "click " + kCloseButton, "TODAY",
       "closed"},
      {"Today", "", "3/5/97", 0, 0, "click " + kTodayButton + "; click " + kCloseButton, "TODAY",
       "closed"},
      {"plus on 31 December", "", "12/31/97", 0, 0, "type +; close", "1/1/98", "closed"},
      {"minus", "", "1/1/98", 0, 0, "type -; type -; close", "12/30/97", "closed"},
      {"minus never reaches the box where it is the separator", "sDate=-\nsShortDate=m-d-yy",
       "12-25-97", 0, 0, "type -; key alt+F4", "12-24-97", "closed"},
      {"an impossible date is dropped on Tab", "", "3/5/97", 0, 0,
       "type 2/30/97; key Tab; close", "3/5/97", "closed"},
      {"a typed date is taken on Tab", "", "3/5/97", 0, 0, "type 7/4/99; key Tab; close",
       "7/4/99", "closed"},
      {"Enter parses the box and stays open", "", "3/5/97", 0, 0,
       "type 01/02/1998; key Return; key alt+F4", "1/2/98", "closed"},
      {"Escape does nothing", "", "03/05/1997", 0, 0, "key Escape", "03/05/1997", "quit"},
      {"next month keeps the day", "", "3/5/97", 0, 0,
       "click " + kMonthNextButton + "; click " + kCloseButton, "4/5/97", "closed"},
      {"31 January, next month", "", "1/31/97", 0, 0,
       "click " + kMonthNextButton + "; click " + kCloseButton, "2/28/97", "closed"},
      {"31 January of a leap year, next month", "", "1/31/96", 0, 0,
       "click " + kMonthNextButton + "; click " + kCloseButton, "2/29/96", "closed"},
      {"31 March, previous month", "", "3/31/97", 0, 0,
       "click " + kMonthPrevButton + "; click " + kCloseButton, "2/28/97", "closed"},
      {"31 December, next month", "", "12/31/97", 0, 0,
       "click " + kMonthNextButton + "; click " + kCloseButton, "1/31/98", "closed"},
      {"29 February, next year", yyyy, "2/29/2000", 0, 0,
       "click " + kYearNextButton + "; click " + kCloseButton, "2/28/2001", "closed"},
      {"29 February, previous year", yyyy, "2/29/2000", 0, 0,
       "click " + kYearPrevButton + "; click " + kCloseButton, "2/28/1999", "closed"},
      {"previous year in year 1 does nothing and says nothing", yyyy, "1/15/0100", 0, 0,
       YearsBack(100) + "click " + kCloseButton, "1/15/0001", "closed"},
      // A refused step shows the message box; Enter closes it and the dialog shows what it did.
      {"plus on the last day is refused", yyyy, "12/31/9999", 0, 0,
       "type +; key Return; click " + kCloseButton, "12/31/9999", "closed"},
      {"minus on the first day is refused", yyyy, "1/1/0100", 0, 0,
       YearsBack(99) + "type -; key Return; click " + kCloseButton, "1/1/0001", "closed"},
      {"next month from December 9999 is refused", yyyy, "12/15/9999", 0, 0,
       "click " + kMonthNextButton + "; key Return; click " + kCloseButton, "12/15/9999", "closed"},
      {"previous month from January 1 is refused", yyyy, "1/15/0100", 0, 0,
       YearsBack(99) + "click " + kMonthPrevButton + "; key Return; click " + kCloseButton,
       "1/15/0001", "closed"},
      {"next year from 9999 is refused", yyyy, "2/28/9999", 0, 0,
       "click " + kYearNextButton + "; key Return; click " + kCloseButton, "2/28/9999", "closed"},
  };
  RunCases(*this, "US", cases, &CalendCases::Run);
}

// Every way of closing writes the buffer; only a click on Close moves the focus out of the box
// first, so the other paths deliver what was typed.
TEST_F(CalendCases, ClosePaths) {
  const std::vector<TCase> cases = {
      {"Close with the mouse restores a typed text", "", "3/5/97", 0, 0,
       "type garbage; click " + kCloseButton, "3/5/97", "closed"},
      {"Alt+F4 delivers the typed text", "", "3/5/97", 0, 0, "type garbage; key alt+F4",
       "garbage", "closed"},
      {"the system menu delivers the typed text", "", "3/5/97", 0, 0, "type garbage; close",
       "garbage", "closed"},
      {"the accelerator delivers the typed text", "", "3/5/97", 0, 0, "type garbage; key alt+c",
       "garbage", "closed"},
      {"Space on the focused Close button", "", "03/05/1997", 0, 0, "key Tab; key Tab; key space",
       "3/5/97", "closed"},
      {"Enter on the focused Close button", "", "03/05/1997", 0, 0,
       "key Tab; key Tab; key Return", "3/5/97", "closed"},
      {"the plain letter while the grid has the focus", "", "03/05/1997", 0, 0, "key Tab; type c",
       "3/5/97", "closed"},
      {"the plain letter in the box is typed", "", "03/05/1997", 0, 0, "type c; key alt+F4", "c",
       "closed"},
      {"the plain letter while another button has the focus", "", "03/05/1997", 0, 0,
       "key Tab; key Tab; key Tab; type c", "3/5/97", "closed"},
      {"Alt+F4 in the about dialog closes only it", "", "03/05/1997", 0, 0,
       "click 160 148; key alt+F4; type +; key alt+F4", "3/6/97", "closed"},
      {"Shift+Tab back from the box to the last step button, then Enter presses it", "",
       "03/05/1997", 0, 0, "key shift+Tab; key Return; key alt+F4", "3/5/96", "closed"},
  };
  RunCases(*this, "US", cases, &CalendCases::Run);
}

// With AutoClose, a pick in the grid or Enter in the box closes the dialog once the pick has
// been handled; the keys that step the date never do.
TEST_F(CalendCases, AutoClose) {
  // December 1997 starts on a Monday: with the week starting on Sunday, the 3rd stands in
  // column 3 of row 1, the 6th in the last column and the 14th at the start of row 3.
  const std::vector<TCase> cases = {
      {"a click on a day", "", "12/03/1997", 0, 1, "click " + CellPoint(0, 3), "12/14/97", "closed"},
      {"a click on a blank cell keeps the date", "", "12/03/1997", 0, 1, "click " + CellPoint(0, 1),
       "12/3/97", "closed"},
      {"a click on the header row does nothing", "", "12/03/1997", 0, 1, "click " + CellPoint(2, 0),
       "12/03/1997", "quit"},
      {"the selection follows the held button", "", "12/03/1997", 0, 1,
       "press " + CellPoint(3, 1) + "; move " + CellPoint(4, 2) + "; move " + CellPoint(5, 2) + "; release " +
           CellPoint(5, 2),
       "12/12/97", "closed"},
      {"released over the header row, the last day cell counts", "", "12/03/1997", 0, 1,
       "press " + CellPoint(3, 1) + "; move " + CellPoint(4, 2) + "; move " + CellPoint(4, 0) + "; release " +
           CellPoint(4, 0),
       "12/11/97", "closed"},
      {"Right arrow picks the next day", "", "12/03/1997", 0, 1, "key Tab; key Right", "12/4/97",
       "closed"},
      {"Right arrow in the last column does nothing", "", "12/06/1997", 0, 1,
       "key Tab; key Right", "12/06/1997", "quit"},
      {"Right arrow on the last day aims at a blank cell and still picks", "", "12/31/1997", 0, 1,
       "key Tab; key Right", "12/31/97", "closed"},
      {"Down arrow picks a week later", "", "12/03/1997", 0, 1, "key Tab; key Down", "12/10/97",
       "closed"},
      {"Ctrl+End aims at the bottom-right cell", "", "12/03/1997", 0, 1, "key Tab; key ctrl+End",
       "12/3/97", "closed"},
      {"Home picks the first column", "", "12/03/1997", 0, 1, "key Tab; key Home", "12/3/97",
       "closed"},
      {"Page Down picks the last week row", "", "12/03/1997", 0, 1, "key Tab; key Next",
       "12/3/97", "closed"},
      {"Up arrow in the first week row does nothing", "", "12/03/1997", 0, 1, "key Tab; key Up",
       "12/03/1997", "quit"},
      {"Enter in the grid does nothing", "", "12/03/1997", 0, 1, "key Tab; key Return",
       "12/03/1997", "quit"},
      {"Enter in the box", "", "12/03/1997", 0, 1, "type 01/02/1998; key Return", "1/2/98",
       "closed"},
      {"plus never closes", "", "12/03/1997", 0, 1, "type +", "12/03/1997", "quit"},
      {"a step button never closes", "", "12/03/1997", 0, 1, "click " + kMonthNextButton, "12/03/1997",
       "quit"},
      {"256 counts as true", "", "12/03/1997", 0, 256, "click " + CellPoint(0, 3), "12/14/97",
       "closed"},
      {"without AutoClose a pick stays open", "", "12/03/1997", 0, 0,
       "click " + CellPoint(0, 3) + "; key alt+F4", "12/14/97", "closed"},
  };
  RunCases(*this, "US", cases, &CalendCases::Run);
}

// The low byte of WeekStart is the first column's weekday; above 6 it counts modulo 7, for the
// header and the cells alike. November 1997 starts on a Saturday.
TEST_F(CalendCases, WeekStart) {
  const std::vector<TCase> cases = {
      {"Sunday first: the 1st in the last cell of row 1", "", "11/15/97", 0, 1,
       "click " + CellPoint(6, 1), "11/1/97", "closed"},
      {"Sunday first: the first cell is blank", "", "11/15/97", 0, 1, "click " + CellPoint(0, 1),
       "11/15/97", "closed"},
      {"Saturday first: the 1st in the first cell", "", "11/15/97", 6, 1, "click " + CellPoint(0, 1),
       "11/1/97", "closed"},
      {"257 is Monday", "", "12/15/97", 257, 1, "click " + CellPoint(0, 1), "12/1/97", "closed"},
      {"the high byte does not count", "", "11/15/97", 0xFF06, 1, "click " + CellPoint(0, 1),
       "11/1/97", "closed"},
      {"7 is Sunday again", "", "11/15/97", 7, 1, "click " + CellPoint(6, 1), "11/1/97", "closed"},
      {"13 is Saturday", "", "11/15/97", 13, 1, "click " + CellPoint(0, 1), "11/1/97", "closed"},
      {"255 is Wednesday", "", "11/15/97", 255, 1, "click " + CellPoint(3, 1), "11/1/97", "closed"},
  };
  RunCases(*this, "US", cases, &CalendCases::Run);
}

// Both editions write and read the same date texts under the same settings; names come from
// each edition's own table, and the Close button's accelerator is the edition's letter.
TEST_F(CalendCases, Editions) {
  const std::vector<TCase> both = {
      {"no settings at all", "", "3/5/97", 0, 0, "close", "3/5/97", "closed"},
      {"abbreviated month", "sShortDate=dd mmm yyyy", "15/8/1997", 0, 0, "close", "15 Aug 1997",
       "closed"},
  };
  RunCases(*this, "US", both, &CalendCases::Run);
  RunCases(*this, "FR", {both[0]}, &CalendCases::Run);
  const std::vector<TCase> french = {
      {"abbreviated month", "sShortDate=dd mmm yyyy", "15/8/1997", 0, 0, "close",
       "15 Ao\\xFB 1997", "closed"},
      {"full names", "sShortDate=dddd d mmmm", "15/8/1997", 0, 0, "close", "Vendredi 15 Ao\\xFBt",
       "closed"},
      {"Alt+F closes", "", "03/05/1997", 0, 0, "key alt+f", "3/5/97", "closed"},
      {"Alt+C does not", "", "03/05/1997", 0, 0, "key alt+c", "03/05/1997", "quit"},
  };
  RunCases(*this, "FR", french, &CalendCases::Run);
  const std::vector<TCase> us = {
      {"full names", "sShortDate=dddd d mmmm", "15/8/1997", 0, 0, "close", "Friday 15 August",
       "closed"},
      {"Alt+F does not close", "", "03/05/1997", 0, 0, "key alt+f", "03/05/1997", "quit"},
  };
  RunCases(*this, "US", us, &CalendCases::Run);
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
