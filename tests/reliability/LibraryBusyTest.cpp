// Calls that come while the library is busy with something that cannot be hurried: its settings
// loading, or a dialog's run. A host (vespra-hold-host) holds the library at that point and acts
// meanwhile. A call from another thread, or from a signal handler on the busy thread itself, is
// refused at once, buffer untouched, instead of waiting for the load or deadlocking; and a child
// forked meanwhile starts with no call in progress, so its own call shows its dialog. Held inside
// a shot, the same host shows that a picture replaces nothing put at its path meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/CalendHarness.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

namespace vespra::test {
namespace {

std::string HoldHostPath() {
  return std::string(VESPRA_BINARY_DIR) + "/tests/reliability/vespra-hold-host";
}

std::map<std::string, TDriverLine> ByWord(const TChildResult& r) {
  std::map<std::string, TDriverLine> by;
  for (const TDriverLine& l : DriverLines(r.Out)) by[l.Word] = l;
  return by;
}

class LibraryBusy : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(Settings) << "[intl]\nsShortDate=m/d/yy\n"; }

  TChildResult Host(const std::string& scenario, const std::string& path, TChildOptions o) {
    o.Env["VESPRA_WIN_INI"] = Settings;
    o.Limit = std::chrono::seconds(240);
    return RunChild({HoldHostPath(), EditionPath("VESPRAUS"), scenario, path}, o);
  }

  const TTempDir Dir{"vespra-busy"};
  const std::string Settings = Dir.File("win.ini");
};

TEST_F(LibraryBusy, CallsDuringTheSettingsLoadAreRefusedAtOnce) {
  const TChildResult r = Host("loadrace", Settings, Headless("close"));
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  auto by = ByWord(r);
  ASSERT_EQ(by["held"]["yes"], "") << "the load was never held: " << r.Out;
  for (const char* refused : {"thread", "signal"}) {
    ASSERT_TRUE(by.count(refused)) << r.Out;
    EXPECT_EQ(by[refused]["result"], "same") << refused << " (\"hung\": it waited for the load)";
    EXPECT_EQ(by[refused]["intact"], "1") << refused;
  }
  EXPECT_NE(r.Err.find("CALEND refused: another call is in progress"), std::string::npos) << r.Err;
  // The held call itself goes on once its load is done.
  EXPECT_EQ(by["running"]["buffer"], "3/5/97") << r.Out;
}

TEST_F(LibraryBusy, AChildForkedDuringACallMakesItsOwnCall) {
  TChildOptions o = Headless("shot " + Dir.File("call.png") + "; close");
  o.Env["VESPRA_CHILD_INPUT"] = "close";
  const TChildResult r = Host("forkcall", Dir.Path().string(), o);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  auto by = ByWord(r);
  ASSERT_EQ(by["held"]["yes"], "") << "the call was never held: " << r.Out;
  ASSERT_TRUE(by.count("child")) << r.Out;
  EXPECT_EQ(by["ended"]["exit"], "0") << r.Out;
  // The child's dialog ran and closed: its call was not taken for the parent's.
  EXPECT_EQ(by["child"]["buffer"], "12/25/97") << r.Out << r.Err;
  // The parent's call was left alone and ends as its script says.
  EXPECT_EQ(by["running"]["buffer"], "3/5/97") << r.Out;
}

// The same hold, inside a shot: a FIFO put where nothing stood while the picture is being written
// is left as it is, and the shot fails as any other (the script stops, the buffer stays).
TEST_F(LibraryBusy, AFifoPutWhereAShotGoesMeanwhileIsLeftAlone) {
  const std::string target = Dir.File("late.png");
  const TChildResult r = Host("shotrace", target, Headless("shot " + target + "; close"));
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  auto by = ByWord(r);
  ASSERT_EQ(by["held"]["yes"], "") << "the shot was never held: " << r.Out;
  EXPECT_EQ(by["running"]["intact"], "1") << r.Out;
  EXPECT_TRUE(std::filesystem::is_fifo(target)) << r.Err;
  EXPECT_NE(r.Err.find("something else was put there"), std::string::npos) << r.Err;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 2) << "a temporary file was left";
}

// On X11 the parent's dialog holds a connection to the server that the child shares. The child
// lets the parent's state go without a word on it, makes its own (headless) call, and the
// parent's dialog goes on answering.
TEST_F(LibraryBusy, AChildForkedDuringAShownDialogLeavesItsConnectionAlone) {
  if (!HaveProgram("Xvfb") || !HaveProgram("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  TXvfb server;
  ASSERT_TRUE(server.Start());
  TChildOptions o = Headless("");
  o.Env["VESPRA_BACKEND"] = std::nullopt;
  o.Env["DISPLAY"] = server.Name();
  o.Env["VESPRA_CHILD_BACKEND"] = "headless";
  o.Env["VESPRA_CHILD_INPUT"] = "close";
  const TChildResult r = Host("forkshown", "alt+c", o);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  auto by = ByWord(r);
  ASSERT_EQ(by["window"]["shown"], "") << r.Out;
  EXPECT_EQ(by["ended"]["exit"], "0") << r.Out;
  EXPECT_EQ(by["child"]["buffer"], "12/25/97") << r.Out << r.Err;
  EXPECT_EQ(by["running"]["buffer"], "3/5/97") << r.Out << r.Err;
  EXPECT_EQ(r.Err.find("lost"), std::string::npos) << r.Err;
}

}  // namespace
}  // namespace vespra::test
