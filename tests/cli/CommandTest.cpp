// The command against a stand-in edition: arguments, texts across the terminal edge, the status
// line, and where the library is looked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RunCommand.h"

namespace vespra::testing {
namespace {

namespace fs = std::filesystem;

TRunResult Vespra(std::vector<std::string> args,
                  std::map<std::string, std::optional<std::string>> env = {}) {
  args.insert(args.begin(), VESPRA_COMMAND);
  env.emplace("LC_ALL", "C.UTF-8");
  return RunCommand({args, env, {}});
}

TRunResult Fake(std::vector<std::string> args,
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
    const TRunResult r = Vespra(c.Args);
    EXPECT_EQ(r.Exit, 2) << c.Says;
    EXPECT_EQ(r.Out, "") << c.Says;
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("usage: vespra"), std::string::npos) << r.Err;
  }
}

TEST(CommandTest, HelpAndVersionGoToStandardOutput) {
  const TRunResult help = Vespra({"--help"});
  EXPECT_EQ(help.Exit, 0);
  EXPECT_NE(help.Out.find("--week-start N"), std::string::npos);
  EXPECT_NE(help.Out.find("0 = Sunday"), std::string::npos);
  EXPECT_NE(help.Out.find("VESPRA_BACKEND=headless"), std::string::npos);
  const TRunResult version = Vespra({"--version"});
  EXPECT_EQ(version.Exit, 0);
  EXPECT_EQ(version.Out, "vespra " VESPRA_VERSION "\n");
}

TEST(CommandTest, PassesTheCallsValuesAndPrintsTheTextInTheTerminalsEncoding) {
  // The stand-in echoes "<text>|<week start>|<auto-close>"; "Fév" crosses as code page 1252.
  const TRunResult r = Fake({"--date", "15 F\xC3\xA9v 1997", "--week-start", "6", "--auto-close"});
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(r.Out, "15 F\xC3\xA9v 1997|6|1\n");
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(Fake({}).Out, "|0|0\n");
  // What the library receives is code page 1252, and what it gives back is printed as UTF-8.
  EXPECT_EQ(Fake({"--date", "\xE2\x82\xAC\xC3\xA9"}, {{"FAKE_HEX", "1"}}).Out, "80e9\n");
  EXPECT_EQ(Fake({}, {{"FAKE_REPLY", "\x80\xE9"}}).Out, "\xE2\x82\xAC\xC3\xA9\n");
}

TEST(CommandTest, ALatin9TerminalGivesAndGetsLatin9) {
  // A locale of its own, made for the test, since the machine may have none but UTF-8 ones.
  const fs::path dir = fs::temp_directory_path() / ("vespra-locale-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const TRunResult made = RunCommand(
      {{"/bin/sh", "-c", "exec localedef -i fr_FR -f ISO-8859-15 '" + (dir / "fr_FR.ISO-8859-15").string() + "'"},
       {}, {}});
  if (made.Exit != 0 || !fs::exists(dir / "fr_FR.ISO-8859-15")) {
    fs::remove_all(dir);
    GTEST_SKIP() << "localedef cannot make a Latin-9 locale here: " << made.Err;
  }
  // "é" is 0xE9 in both sets; the euro sign is 0xA4 in Latin-9 and 0x80 in code page 1252.
  const std::map<std::string, std::optional<std::string>> latin9 = {
      {"LOCPATH", dir.string()}, {"LC_ALL", "fr_FR.ISO-8859-15"}};
  auto env = latin9;
  env["FAKE_HEX"] = "1";
  const TRunResult in = RunCommand({{VESPRA_COMMAND, "--library", FAKE_LIBRARY, "--date", "F\xE9v \xA4"}, env, {}});
  env = latin9;
  env["FAKE_REPLY"] = "F\xE9v \x80";
  const TRunResult out = RunCommand({{VESPRA_COMMAND, "--library", FAKE_LIBRARY}, env, {}});
  fs::remove_all(dir);
  EXPECT_EQ(in.Exit, 0) << in.Err;
  EXPECT_EQ(in.Out, "46e9762080\n");
  EXPECT_EQ(out.Out, "F\xE9v \xA4\n");
}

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
    const TRunResult r = Fake({"--date", "x"}, {{"FAKE_STATUS", c.Status}});
    EXPECT_EQ(r.Exit, c.Exit) << c.Status;
    EXPECT_EQ(r.Out, c.Prints ? "x|0|0\n" : "") << c.Status;
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << c.Status << ": " << r.Err;
  }
}

TEST(CommandTest, ALibraryThatCannotBeUsedExitsThreeWithTheReason) {
  const TRunResult missing = Vespra({"--library", "/nonexistent/VESPRAUS.so"});
  EXPECT_EQ(missing.Exit, 3);
  EXPECT_NE(missing.Err.find("/nonexistent/VESPRAUS.so"), std::string::npos) << missing.Err;

  const TRunResult noEntry = Vespra({"--library", NO_CALEND_LIBRARY});
  EXPECT_EQ(noEntry.Exit, 3);
  EXPECT_NE(noEntry.Err.find("has no CALEND"), std::string::npos) << noEntry.Err;

  // A file that exists but is no library is named as such, not reported as missing.
  const TRunResult broken = Vespra({"--library", VESPRA_COMMAND});
  EXPECT_EQ(broken.Exit, 3);
  EXPECT_NE(broken.Err.find("cannot load"), std::string::npos) << broken.Err;
}

TEST(CommandTest, ADateThatCannotBeWrittenOutIsNotASuccess) {
  const std::string line = std::string("exec '") + VESPRA_COMMAND + "' --library '" + FAKE_LIBRARY +
                           "' --date x >/dev/full";
  const TRunResult r = RunCommand({{"/bin/sh", "-c", line}, {}, {}});
  EXPECT_EQ(r.Exit, 4);
  EXPECT_NE(r.Err.find("cannot write"), std::string::npos) << r.Err;
}

class CommandCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("vespra-cli-" + std::to_string(getpid()));
    fs::create_directories(Dir / "bin");
    fs::copy_file(VESPRA_COMMAND, Dir / "bin" / "vespra");
  }
  void TearDown() override { fs::remove_all(Dir); }
  TRunResult Run(std::vector<std::string> args, std::string dir = {},
                 std::map<std::string, std::optional<std::string>> env = {}) {
    args.insert(args.begin(), (Dir / "bin" / "vespra").string());
    env.emplace("LC_ALL", "C.UTF-8");
    return RunCommand({args, env, dir});
  }
  fs::path Dir;
};

TEST_F(CommandCopyTest, FindsAnEditionBesideItselfOrInTheLibraryFolderOfItsInstall) {
  fs::copy_file(FAKE_LIBRARY, Dir / "bin" / "VESPRAFR.so");
  const TRunResult fr = Run({"--edition", "fr", "--date", "a"});
  EXPECT_EQ(fr.Exit, 0) << fr.Err;
  EXPECT_EQ(fr.Out, "a|0|0\n");

  const TRunResult us = Run({"--date", "a"});
  EXPECT_EQ(us.Exit, 3);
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
  const TRunResult elsewhere =
      Run({"--library", "fake.so"}, (Dir / "bin").string(), {{"LD_LIBRARY_PATH", Dir.string()}});
  EXPECT_EQ(elsewhere.Exit, 3);
}

}  // namespace
}  // namespace vespra::testing
