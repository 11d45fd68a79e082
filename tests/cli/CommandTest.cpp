// The command against a stand-in edition: arguments, texts across the terminal edge, the status
// line, and where the library is looked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace vespra::test {
namespace {

namespace fs = std::filesystem;

TChildResult Vespra(std::vector<std::string> args,
                  std::map<std::string, std::optional<std::string>> env = {}) {
  args.insert(args.begin(), VESPRA_COMMAND);
  env.emplace("LC_ALL", "C.UTF-8");
  // The user's own settings must not decide how --date is read here: no file, so m/d/yy.
  env.emplace("VESPRA_WIN_INI", "/nonexistent/vespra-test/win.ini");
  return RunChild(args, {.Env = env});
}

TChildResult Fake(std::vector<std::string> args,
                std::map<std::string, std::optional<std::string>> env = {}) {
  args.insert(args.begin(), {"--library", FAKE_LIBRARY});
  return Vespra(args, env);
}

TEST(CommandTest, UsageErrorsExitTwoWithTheUsageOnStandardError) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Says;
  };
  const TCase cases[] = {
      {{"--week-start", "7"}, "0 to 6 (0 = Sunday)"},
      {{"--edition", "de"}, "us or fr"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"--date", "1/1/97 \xE6\x97\xA5"}, "code page 1252"},
      {{"--date", std::string(256, '1')}, "longer than 255"},
      {{"--edition", "us", "--library", FAKE_LIBRARY}, "together"},
  };
  for (const auto& c : cases) {
    const TChildResult r = Vespra(c.Args);
    EXPECT_EQ(r.ExitCode, 2) << c.Says;
    EXPECT_EQ(r.Out, "") << c.Says;
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("usage: vespra"), std::string::npos) << r.Err;
  }
}

TEST(CommandTest, HelpAndVersionGoToStandardOutput) {
  const TChildResult help = Vespra({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_NE(help.Out.find("--week-start N"), std::string::npos);
  EXPECT_NE(help.Out.find("0 = Sunday"), std::string::npos);
  EXPECT_NE(help.Out.find("VESPRA_BACKEND=headless"), std::string::npos);
  const TChildResult version = Vespra({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, "vespra " VESPRA_VERSION "\n");
}

TEST(CommandTest, PassesTheCallsValuesAndPrintsTheTextInTheTerminalsEncoding) {
  // The stand-in echoes "<text>|<week start>|<auto-close>"; "Fév" crosses as code page 1252.
  const TChildResult r = Fake({"--date", "15 F\xC3\xA9v 1997", "--week-start", "6", "--auto-close"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Out, "15 F\xC3\xA9v 1997|6|1\n");
  // Not a date the layout reads: said on standard error, in the terminal's encoding too.
  EXPECT_NE(r.Err.find("--date '15 F\xC3\xA9v 1997' is neither a date in the layout 'm/d/yy'"),
            std::string::npos)
      << r.Err;
  EXPECT_EQ(Fake({}).Out, "|0|0\n");
  // What the library receives is code page 1252, and what it gives back is printed as UTF-8.
  EXPECT_EQ(Fake({"--date", "\xE2\x82\xAC\xC3\xA9"}, {{"FAKE_HEX", "1"}}).Out, "80e9\n");
  EXPECT_EQ(Fake({}, {{"FAKE_REPLY", "\x80\xE9"}}).Out, "\xE2\x82\xAC\xC3\xA9\n");
}

TEST(CommandTest, ALatin9TerminalGivesAndGetsLatin9) {
  // A locale of its own, made for the test, since the machine may have none but UTF-8 ones.
  const TTempDir temp("vespra-locale");
  const fs::path& dir = temp.Path();
  const TChildResult made =
      RunChild({"/bin/sh", "-c", "exec localedef -i fr_FR -f ISO-8859-15 '" + (dir / "fr_FR.ISO-8859-15").string() + "'"});
  if (made.ExitCode != 0 || !fs::exists(dir / "fr_FR.ISO-8859-15")) {
    GTEST_SKIP() << "localedef cannot make a Latin-9 locale here: " << made.Err;
  }
  // "é" is 0xE9 in both sets; the euro sign is 0xA4 in Latin-9 and 0x80 in code page 1252.
  const std::map<std::string, std::optional<std::string>> latin9 = {
      {"LOCPATH", dir.string()}, {"LC_ALL", "fr_FR.ISO-8859-15"}};
  auto env = latin9;
  env["FAKE_HEX"] = "1";
  const TChildResult in = RunChild({VESPRA_COMMAND, "--library", FAKE_LIBRARY, "--date", "F\xE9v \xA4"}, {.Env = env});
  env = latin9;
  env["FAKE_REPLY"] = "F\xE9v \x80";
  const TChildResult out = RunChild({VESPRA_COMMAND, "--library", FAKE_LIBRARY}, {.Env = env});
  EXPECT_EQ(in.ExitCode, 0) << in.Err;
  EXPECT_EQ(in.Out, "46e9762080\n");
  EXPECT_EQ(out.Out, "F\xE9v \xA4\n");
}

// What the library has said on standard error (a refusal, why nothing could be shown) is not said
// again by the command.
TEST(CommandTest, TheStatusLineDecidesTheExitStatus) {
  struct TCase {
    std::string Status;
    int Exit;
    bool Prints;
    std::string Says;
  };
  const TCase cases[] = {
      {"closed", 0, true, ""},
      {"none", 0, true, ""},  // a library that does not report: its text is all there is
      {"quit", 1, false, "not closed"},
      {"refused", 3, false, "another call"},
      {"nodisplay cannot open display :77", 3, false, "cannot open display :77"},
      {"melted", 3, false, "melted"},
  };
  for (const auto& c : cases) {
    const TChildResult r = Fake({}, {{"FAKE_STATUS", c.Status}});
    EXPECT_EQ(r.ExitCode, c.Exit) << c.Status;
    EXPECT_EQ(r.Out, c.Prints ? "|0|0\n" : "") << c.Status;
    if (c.Says.empty()) {
      EXPECT_EQ(r.Err, "") << c.Status;
      continue;
    }
    const std::size_t first = r.Err.find(c.Says);
    EXPECT_NE(first, std::string::npos) << c.Status << ": " << r.Err;
    EXPECT_EQ(r.Err.find(c.Says, first + 1), std::string::npos) << "said twice: " << r.Err;
  }
}

TEST(CommandTest, ALibraryThatCannotBeUsedExitsThreeWithTheReason) {
  const TChildResult missing = Vespra({"--library", "/nonexistent/VESPRAUS.so"});
  EXPECT_EQ(missing.ExitCode, 3);
  EXPECT_NE(missing.Err.find("/nonexistent/VESPRAUS.so"), std::string::npos) << missing.Err;

  const TChildResult noEntry = Vespra({"--library", NO_CALEND_LIBRARY});
  EXPECT_EQ(noEntry.ExitCode, 3);
  EXPECT_NE(noEntry.Err.find("has no CALEND"), std::string::npos) << noEntry.Err;

  // A file that exists but is no library is named as such, not reported as missing.
  const TChildResult broken = Vespra({"--library", VESPRA_COMMAND});
  EXPECT_EQ(broken.ExitCode, 3);
  EXPECT_NE(broken.Err.find("cannot load"), std::string::npos) << broken.Err;
}

TEST(CommandTest, ADateThatCannotBeWrittenOutIsNotASuccess) {
  const std::string line = std::string("exec '") + VESPRA_COMMAND + "' --library '" + FAKE_LIBRARY +
                           "' --date x >/dev/full";
  const TChildResult r = RunChild({"/bin/sh", "-c", line});
  EXPECT_EQ(r.ExitCode, 4);
  EXPECT_NE(r.Err.find("cannot write"), std::string::npos) << r.Err;
}

class CommandCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Dir / "bin");
    fs::copy_file(VESPRA_COMMAND, Dir / "bin" / "vespra");
  }
  TChildResult Run(std::vector<std::string> args, std::string dir = {},
                 std::map<std::string, std::optional<std::string>> env = {}) {
    args.insert(args.begin(), (Dir / "bin" / "vespra").string());
    env.emplace("LC_ALL", "C.UTF-8");
    return RunChild(args, {.Env = env, .Dir = dir});
  }
  const TTempDir Temp{"vespra-cli"};
  const fs::path Dir = Temp.Path();
};

TEST_F(CommandCopyTest, FindsAnEditionBesideItselfOrInTheLibraryFolderOfItsInstall) {
  fs::copy_file(FAKE_LIBRARY, Dir / "bin" / "VESPRAFR.so");
  const TChildResult fr = Run({"--edition", "fr", "--date", "a"});
  EXPECT_EQ(fr.ExitCode, 0) << fr.Err;
  EXPECT_EQ(fr.Out, "a|0|0\n");

  const TChildResult us = Run({"--date", "a"});
  EXPECT_EQ(us.ExitCode, 3);
  EXPECT_NE(us.Err.find("VESPRAUS.so not found"), std::string::npos) << us.Err;
  EXPECT_NE(us.Err.find((Dir / "bin" / "VESPRAUS.so").string()), std::string::npos) << us.Err;

  // An install moved elsewhere: the library folder beside the command's folder.
  fs::create_directories(Dir / "lib");
  fs::copy_file(FAKE_LIBRARY, Dir / "lib" / "VESPRAUS.so");
  EXPECT_EQ(Run({"--date", "b"}).Out, "b|0|0\n");
}

TEST_F(CommandCopyTest, ABareLibraryNameIsTakenInTheCurrentFolderOnly) {
  fs::copy_file(FAKE_LIBRARY, Dir / "fake.so");
  EXPECT_EQ(Run({"--library", "fake.so", "--date", "c"}, Dir.string()).Out, "c|0|0\n");
  // The library search path of the environment is not consulted.
  const TChildResult elsewhere =
      Run({"--library", "fake.so"}, (Dir / "bin").string(), {{"LD_LIBRARY_PATH", Dir.string()}});
  EXPECT_EQ(elsewhere.ExitCode, 3);
}

}  // namespace
}  // namespace vespra::test
