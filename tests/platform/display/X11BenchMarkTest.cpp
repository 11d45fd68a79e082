// The start-up benchmark's marker on a private Xvfb: it goes where VESPRA_BENCH_MARK names and
// nowhere else, never on standard output, once, and only once a dialog picture is on the screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/XServer.h"

namespace vespra::test {
namespace {

namespace fs = std::filesystem;

const std::string kMark = "VESPRA_FRAME_ON_SCREEN";

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class X11BenchMarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server_.Start()) << "Xvfb did not start";
    dir_ = fs::temp_directory_path() / ("vespra-mark-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct TRun {
    std::vector<std::string> Out;  // the probe's standard output, line by line
    std::string Err, Fd3, File;    // standard error, descriptor 3, and the file dir_/mark
  };

  // Runs the probe with VESPRA_BENCH_MARK set to `mark` (with DIR standing for dir_) until it has
  // shown its window and handled input after that; `args` go to the probe.
  TRun RunProbe(std::string mark, const std::vector<std::string>& args = {}) {
    if (const auto at = mark.find("DIR"); at != std::string::npos)
      mark.replace(at, 3, dir_.string());
    std::string command = "exec " + std::string(WINDOW_PROBE) + " --title 'Vespra marked'";
    for (const std::string& a : args) command += " " + a;
    command += " 2>'" + (dir_ / "err").string() + "' 3>'" + (dir_ / "fd3").string() + "'";
    TChild probe;
    EXPECT_TRUE(probe.Start({"sh", "-c", command}, {.Env = {{"DISPLAY", server_.Name()},
                                                            {"VESPRA_BACKEND", ""},
                                                            {"VESPRA_BENCH_MARK", mark}}}));
    TRun run;
    const bool hidden = std::find(args.begin(), args.end(), "--hidden") != args.end();
    EXPECT_TRUE(probe.ReadUntil(hidden ? "hidden" : "shown", &run.Out)) << mark;
    // Input the probe logs, and a picture it presents again for it, after the first shown one.
    if (!hidden) {
      server_.Run("xdotool key End");
      EXPECT_TRUE(probe.ReadUntil("KeyUp w1 key=35", &run.Out)) << mark;
    }
    probe.Kill();
    run.Err = Slurp(dir_ / "err");
    run.Fd3 = Slurp(dir_ / "fd3");
    run.File = Slurp(dir_ / "mark");
    fs::remove(dir_ / "mark");
    return run;
  }

  TXvfb server_;
  fs::path dir_;
};

TEST_F(X11BenchMarkTest, TheMarkerGoesWhereTheVariableSaysAndNeverToStandardOutput) {
  struct TCase {
    const char* Mark;
    int InErr, InFd3, InFile;
    const char* ErrSays;  // standard error holds this too
  };
  const TCase cases[] = {
      {"", 0, 0, 0, ""},
      {"stderr", 1, 0, 0, ""},
      {"fd:3", 0, 1, 0, ""},
      {"DIR/mark", 0, 0, 1, ""},
      {"fd:1", 0, 0, 0, "names standard output"},
      {"fd:9", 0, 0, 0, "not open"},
      {"1", 0, 0, 0, "is not stderr, fd:N or an absolute path"},
      {"relative/mark", 0, 0, 0, "is not stderr, fd:N or an absolute path"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("VESPRA_BENCH_MARK=") + c.Mark);
    const TRun run = RunProbe(c.Mark);
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), kMark), 0);
    EXPECT_EQ(Count(run.Err, kMark), c.InErr) << run.Err;
    EXPECT_EQ(Count(run.Fd3, kMark), c.InFd3);
    EXPECT_EQ(Count(run.File, kMark), c.InFile);
    EXPECT_NE(run.Err.find(c.ErrSays), std::string::npos) << run.Err;
    if (!*c.ErrSays && !c.InErr) {
      EXPECT_EQ(run.Err, "");
    }
  }
}

TEST_F(X11BenchMarkTest, APictureNeverShownIsNotMarked) {
  const TRun run = RunProbe("DIR/mark", {"--hidden"});
  EXPECT_EQ(Count(run.File, kMark), 0);
}

}  // namespace
}  // namespace vespra::test
