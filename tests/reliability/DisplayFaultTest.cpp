// CALEND when the display is missing, refuses the connection, or dies while the dialog is open;
// and several calls at once. The host must survive every one, get its pointer back with the
// buffer untouched (the dialog never closed), hear why on standard error, and be able to call
// again once a display is there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/CalendHarness.h"
#include "tests/support/CookieFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

namespace vespra::test {
namespace {

namespace fs = std::filesystem;

// Xlib keeps process-wide caches (resource-manager quarks, locale data) that it never frees.
// Where the edition is the only user of libX11, unloading the edition unloads libX11 too and
// those caches show as leaks of an unknown module, outside our code. A host that links X11
// itself keeps it loaded; the driver does the same ("pin"), so that LeakSanitizer still sees
// every block of ours.
const std::vector<std::string> kPinX11 = {"pin", "libX11.so.6"};

std::vector<std::string> Pinned(std::vector<std::string> commands) {
  commands.insert(commands.begin(), kPinX11.begin(), kPinX11.end());
  return commands;
}

// The environment of a call on the X11 backend of `display` (nullopt: DISPLAY unset).
TChildOptions OnX11(std::optional<std::string> display) {
  TChildOptions o = Headless("");
  o.Env["VESPRA_BACKEND"] = std::nullopt;
  o.Env["VESPRA_INPUT"] = std::nullopt;
  o.Env["DISPLAY"] = display;
  return o;
}

// A display number no server listens on.
std::string UnusedDisplay() {
  for (int n = 4711;; ++n)
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      return ":" + std::to_string(n);
}

struct TNoDisplayCase {
  const char* Name;
  std::function<TChildOptions()> Environment;
  std::string Says;  // standard error holds this
};

class CalendWithoutDisplay : public ::testing::TestWithParam<TNoDisplayCase> {};

TEST_P(CalendWithoutDisplay, ReturnsAtOnceWithTheBufferUntouched) {
  const TNoDisplayCase& c = GetParam();
  const TChildResult r = Drive(
      "VESPRAUS", Pinned({"text", "03/05/1997", "call", "0", "0", "call", "1", "1"}),
      c.Environment());
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  const auto calls = Lines(r, "call");
  ASSERT_EQ(calls.size(), 2u) << r.Out;
  for (const auto& call : calls) {
    EXPECT_EQ(call["result"], "same");
    EXPECT_EQ(call["intact"], "1");
  }
  EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CalendWithoutDisplay,
    ::testing::Values(
        TNoDisplayCase{"DisplayUnset", [] { return OnX11(std::nullopt); }, "DISPLAY"},
        TNoDisplayCase{"DisplayEmpty", [] { return OnX11(""); }, "DISPLAY"},
        TNoDisplayCase{"NoServer", [] { return OnX11(UnusedDisplay()); }, "cannot open display"},
        TNoDisplayCase{"NotADisplayName", [] { return OnX11("no such:display.x"); },
                       "no such:display.x"},
        TNoDisplayCase{"UnknownBackend",
                       [] {
                         TChildOptions o = OnX11(":0");
                         o.Env["VESPRA_BACKEND"] = "wayland-please";
                         return o;
                       },
                       "wayland-please"}),
    [](const auto& info) { return std::string(info.param.Name); });

class CalendOnX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("Xvfb") || !HaveProgram("xdotool"))
      GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup.sh installs them)";
  }
};

// A server that demands a cookie the host does not have refuses the connection.
TEST_F(CalendOnX11, RefusedConnectionIsSaid) {
  const TTempDir temp("vespra-auth");
  const fs::path& dir = temp.Path();
  const fs::path cookieFile = dir / "auth";
  WriteCookieFile(cookieFile);
  TXvfb server;
  ASSERT_TRUE(server.Start(24, {"-auth", cookieFile.string()}));
  TChildOptions o = OnX11(server.Name());
  o.Env["XAUTHORITY"] = (dir / "none").string();
  const TChildResult r = Drive("VESPRAUS", Pinned({"text", "03/05/1997", "call", "0", "0"}), o);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  const auto calls = Lines(r, "call");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["result"], "same");
  EXPECT_EQ(calls[0]["intact"], "1");
  EXPECT_NE(r.Err.find("cannot open display"), std::string::npos) << r.Err;
}

// The server dies under the open dialog: the call returns, the buffer keeps every byte, and the
// next call works against a new server.
TEST_F(CalendOnX11, ServerKilledWhileTheDialogIsOpen) {
  TXvfb first, second;
  ASSERT_TRUE(first.Start() && second.Start());
  TChildOptions o = OnX11(first.Name());
  o.Limit = std::chrono::seconds(120);
  TChild host({DriverPath(), EditionPath("VESPRAUS"), "pin", "libX11.so.6", "text",
               "03/05/1997", "call", "0", "0", "env", "DISPLAY=" + second.Name(), "call", "0",
               "0"},
              o);
  const std::string dialog = first.WaitForWindow("Vespra");
  EXPECT_FALSE(dialog.empty()) << "the dialog never showed on the first server";
  first.Stop();
  const std::string again = second.WaitForWindow("Vespra");
  ASSERT_FALSE(again.empty()) << "the second call showed no dialog";
  second.Run("xdotool windowfocus --sync " + again + " key --clearmodifiers alt+c");
  const TChildResult r = host.Wait();
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  const auto calls = Lines(r, "call");
  ASSERT_EQ(calls.size(), 2u) << r.Out;
  EXPECT_EQ(calls[0]["result"], "same");
  EXPECT_EQ(calls[0]["intact"], "1") << "buffer now " << calls[0]["buffer"];
  EXPECT_EQ(calls[1]["result"], "same");
  EXPECT_EQ(calls[1]["buffer"], "3/5/97");
  EXPECT_NE(r.Err.find("lost"), std::string::npos)
      << "the lost display was not said on standard error: " << r.Err;
}

// One call runs; three threads calling at once and a call from inside the run (a signal
// handler on the running thread) are refused at once with their buffers untouched; then the
// dialog closes normally.
TEST_F(CalendOnX11, OneCallAtATime) {
  TXvfb server;
  ASSERT_TRUE(server.Start());
  TChildOptions o = OnX11(server.Name());
  const TChildResult r =
      Drive("VESPRAUS", Pinned({"text", "03/05/1997", "concurrent", "0", "0", "alt+c"}), o);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  const auto lines = DriverLines(r.Out);
  std::map<std::string, TDriverLine> by;
  for (const auto& l : lines) by[l.Word] = l;
  ASSERT_TRUE(by.count("window") && by.count("running")) << r.Out;
  EXPECT_EQ(by["window"]["state"], "shown");
  for (const char* refused : {"thread1", "thread2", "thread3", "inside"}) {
    ASSERT_TRUE(by.count(refused)) << r.Out;
    EXPECT_EQ(by[refused]["result"], "same") << refused;
    EXPECT_EQ(by[refused]["intact"], "1") << refused;
  }
  EXPECT_EQ(by["running"]["result"], "same");
  EXPECT_EQ(by["running"]["buffer"], "3/5/97");
  EXPECT_NE(r.Err.find("refused"), std::string::npos)
      << "the refused calls were not said on standard error: " << r.Err;
}

}  // namespace
}  // namespace vespra::test
