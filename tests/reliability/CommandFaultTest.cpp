// The command with the real editions in an environment that a careless or hostile user made:
// pictures aimed at what is no file, settings that are no file, a clock outside the calendar, and
// environment values of 100 KB. What is expected: nothing outside the pictures' own files is
// touched, no run waits on a FIFO, every failure has its line on standard error and a non-zero
// status, and no line repeats a huge value.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace vespra::test {
namespace {

namespace fs = std::filesystem;

using TEnv = std::map<std::string, std::optional<std::string>>;

class CommandFault : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(Ini) << "[intl]\n"; }

  // The command on the headless backend with `script`, with the default settings.
  TChildResult Run(const std::vector<std::string>& args, const std::string& script,
                   TEnv env = {}, TInput input = TInput::Given) {
    std::vector<std::string> argv = {VESPRA_COMMAND};
    argv.insert(argv.end(), args.begin(), args.end());
    env.emplace("LC_ALL", "C.UTF-8");
    env.emplace("VESPRA_BACKEND", "headless");
    env.emplace("VESPRA_INPUT", script);
    env.emplace("VESPRA_WIN_INI", Ini);
    env.emplace("DISPLAY", std::nullopt);
    TChildOptions o{.Env = env};
    o.Input = input;
    o.Limit = std::chrono::seconds(120);
    return RunChild(argv, o);
  }

  const TTempDir Temp{"vespra-command-fault"};
  const fs::path Dir = Temp.Path();
  const std::string Ini = Temp.File("win.ini");
};

bool IsPng(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  char head[8] = {};
  in.read(head, sizeof head);
  return in && std::string(head + 1, 3) == "PNG";
}

fs::perms Mode(const fs::path& p) { return fs::status(p).permissions(); }

// Everything in the folder but the settings file, by name.
std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != "win.ini") names.insert(e.path().filename().string());
  return names;
}

// ---- pictures ----

struct TShotCase {
  const char* Name;
  // Makes what stands at the path before the run, and returns the path the step names.
  std::function<fs::path(const fs::path& dir)> Prepare;
  int Exit;
  std::string Says;  // standard error holds this (empty: nothing is said)
  // What the folder holds afterwards, and a check of what stands at the path.
  std::set<std::string> After;
  std::function<void(const fs::path& path)> Check;
};

void PrintTo(const TShotCase& c, std::ostream* os) { *os << c.Name; }

const std::string kLongName = std::string(246, 'n') + ".png";  // 250 bytes, legal on Linux

class CommandPicture : public CommandFault, public ::testing::WithParamInterface<TShotCase> {};

TEST_P(CommandPicture, GoesOnlyWhereAFileMayBeReplaced) {
  const TShotCase& c = GetParam();
  const fs::path path = c.Prepare(Dir);
  const TChildResult r = Run({"--date", "12/25/97"}, "shot " + path.string() + "; close");
  ASSERT_FALSE(r.TimedOut) << "the run waited on what stands at the path";
  EXPECT_TRUE(r.ExitedWith(c.Exit)) << r.Describe();
  EXPECT_EQ(r.Out, c.Exit == 0 ? "12/25/97\n" : "");
  if (c.Says.empty()) EXPECT_EQ(r.Err, "");
  else EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
  // No temporary file is left behind, whatever happened.
  EXPECT_EQ(Entries(Dir), c.After);
  c.Check(path);
}

fs::path MakeFile(const fs::path& p, fs::perms mode) {
  std::ofstream(p) << "an older picture";
  fs::permissions(p, mode);
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandPicture,
    ::testing::Values(
        TShotCase{"NewFile", [](const fs::path& d) { return d / "new.png"; }, 0, "", {"new.png"},
                  [](const fs::path& p) { EXPECT_TRUE(IsPng(p)); }},
        // A replaced file keeps its mode, whatever the umask would give a new one.
        TShotCase{"PrivateFileKeepsItsMode",
                  [](const fs::path& d) { return MakeFile(d / "own.png", fs::perms(0600)); }, 0,
                  "", {"own.png"},
                  [](const fs::path& p) {
                    EXPECT_TRUE(IsPng(p));
                    EXPECT_EQ(Mode(p), fs::perms(0600));
                  }},
        // Through a link: the file it names is replaced, the link stays.
        TShotCase{"LinkToAFile",
                  [](const fs::path& d) {
                    MakeFile(d / "target.png", fs::perms(0640));
                    fs::create_symlink(d / "target.png", d / "link.png");
                    return d / "link.png";
                  },
                  0, "", {"link.png", "target.png"},
                  [](const fs::path& p) {
                    EXPECT_TRUE(fs::is_symlink(p));
                    EXPECT_TRUE(IsPng(p));
                    EXPECT_EQ(Mode(p), fs::perms(0640));
                  }},
        TShotCase{"NameOf250Bytes", [](const fs::path& d) { return d / kLongName; }, 0, "",
                  {kLongName}, [](const fs::path& p) { EXPECT_TRUE(IsPng(p)); }},
        // What is no regular file makes the script a bad one: nothing runs, nothing is written.
        TShotCase{"Fifo",
                  [](const fs::path& d) {
                    mkfifo((d / "fifo").c_str(), 0600);
                    return d / "fifo";
                  },
                  3, "step 1 'shot ", {"fifo"},
                  [](const fs::path& p) { EXPECT_TRUE(fs::is_fifo(p)); }},
        TShotCase{"LinkToADevice",
                  [](const fs::path& d) {
                    fs::create_symlink("/dev/null", d / "null");
                    return d / "null";
                  },
                  3, "a character device, not a regular file", {"null"},
                  [](const fs::path& p) {
                    EXPECT_TRUE(fs::is_symlink(p));
                    EXPECT_TRUE(fs::is_character_file("/dev/null"));
                  }},
        TShotCase{"Directory",
                  [](const fs::path& d) {
                    fs::create_directory(d / "folder");
                    return d / "folder";
                  },
                  3, "a directory, not a regular file", {"folder"},
                  [](const fs::path& p) { EXPECT_TRUE(fs::is_empty(p)); }},
        // A picture that fails when its step runs stops the script there: no date is taken from
        // a script that went wrong.
        TShotCase{"MissingFolder", [](const fs::path& d) { return d / "missing" / "x.png"; }, 1,
                  "the rest of the script is dropped", {},
                  [](const fs::path& p) { EXPECT_FALSE(fs::exists(p.parent_path())); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- settings ----

// The command reads the settings file itself (for --date) and the library reads it at load: a
// FIFO with a writer that never writes stops neither.
TEST_F(CommandFault, SettingsFifoWithASilentWriterIsNotWaitedFor) {
  const fs::path fifo = Dir / "settings-fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  const TChildResult r = Run({"--date", "12/25/97"}, "close", {{"VESPRA_WIN_INI", fifo.string()}});
  close(writer);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  EXPECT_EQ(r.Out, "12/25/97\n");
  EXPECT_NE(r.Err.find(fifo.string() + ": it is a FIFO, not a regular file"), std::string::npos)
      << r.Err;
}

// ---- the clock ----

struct TClockCase {
  const char* Name;
  const char* SecondsSince1970;
};

void PrintTo(const TClockCase& c, std::ostream* os) { *os << c.Name; }

class CommandClock : public CommandFault, public ::testing::WithParamInterface<TClockCase> {};

// A clock whose date the calendar cannot hold gives no today: the dialog cannot show.
TEST_P(CommandClock, OutsideTheCalendarCannotShow) {
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const TChildResult r =
      Run({}, "close",
          {{"LD_PRELOAD", VESPRA_TEST_CLOCK},
           {"VESPRA_TEST_TIME", GetParam().SecondsSince1970},
           {"TZ", "UTC"},
           // The stand-in comes before the sanitizers' run time, where they expect to be first.
           {"ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") + ":verify_asan_link_order=0"}});
  EXPECT_TRUE(r.ExitedWith(3)) << r.Describe();
  EXPECT_EQ(r.Out, "");
  EXPECT_NE(r.Err.find("the clock's date is outside years 1 to 9999"), std::string::npos) << r.Err;
}

INSTANTIATE_TEST_SUITE_P(Table, CommandClock,
                         ::testing::Values(TClockCase{"Year10000", "253402300800"},
                                           TClockCase{"Year0", "-62167219200"},
                                           // A year that does not fit 16 bits is not taken
                                           // modulo 65536 (as year 2000).
                                           TClockCase{"Year67536", "2069063049600"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- huge values ----

struct TLongValueCase {
  const char* Name;
  std::vector<std::string> Args;
  std::function<TEnv(const std::string& huge)> Env;
  int Exit;
  std::string Says;
};

void PrintTo(const TLongValueCase& c, std::ostream* os) { *os << c.Name; }

class CommandLongValue : public CommandFault,
                         public ::testing::WithParamInterface<TLongValueCase> {};

// A value of 100 KB is named in its line only in part, about a line's worth of it, and the run
// ends as it would with a short bad value.
TEST_P(CommandLongValue, IsNotRepeatedInFull) {
  const TLongValueCase& c = GetParam();
  const std::string huge = "/" + std::string(100 * 1024, 'v');
  const TChildResult r = Run(c.Args, "close", c.Env(huge));
  EXPECT_TRUE(r.ExitedWith(c.Exit)) << r.Describe();
  EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err.substr(0, 2000);
  std::istringstream lines(r.Err);
  for (std::string line; std::getline(lines, line);)
    EXPECT_EQ(line.find(std::string(100, 'v')), std::string::npos) << line.substr(0, 300) << "...";
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLongValue,
    ::testing::Values(
        TLongValueCase{"Backend", {}, [](const std::string& v) { return TEnv{{"VESPRA_BACKEND", v}}; },
                       3, "unknown display backend"},
        TLongValueCase{"Display", {},
                       [](const std::string& v) {
                         return TEnv{{"VESPRA_BACKEND", std::nullopt}, {"DISPLAY", ":" + v}};
                       },
                       3, "display"},
        // A scale that is no number is said and ignored: the dialog still closes.
        TLongValueCase{"Scale", {}, [](const std::string& v) { return TEnv{{"VESPRA_SCALE", v}}; },
                       0, "VESPRA_SCALE"},
        TLongValueCase{"Script", {},
                       [](const std::string& v) { return TEnv{{"VESPRA_INPUT", "frobnicate " + v}}; },
                       3, "unknown step"},
        TLongValueCase{"ShotPath", {},
                       [](const std::string& v) { return TEnv{{"VESPRA_INPUT", "shot " + v + "; close"}}; },
                       3, "shot"},
        TLongValueCase{"SettingsPath", {}, [](const std::string& v) { return TEnv{{"VESPRA_WIN_INI", v}}; },
                       0, "cannot read"},
        TLongValueCase{"ConfigHome", {},
                       [](const std::string& v) {
                         return TEnv{{"VESPRA_WIN_INI", std::nullopt}, {"XDG_CONFIG_HOME", v}};
                       },
                       0, "cannot read"},
        TLongValueCase{"Home", {},
                       [](const std::string& v) {
                         return TEnv{{"VESPRA_WIN_INI", std::nullopt},
                                     {"XDG_CONFIG_HOME", std::nullopt},
                                     {"HOME", v}};
                       },
                       0, "cannot read"},
        TLongValueCase{"TemporaryFolder", {"--date-format", "yyyy-mm-dd"},
                       [](const std::string& v) { return TEnv{{"TMPDIR", v}}; }, 3,
                       "--date-format"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vespra::test
