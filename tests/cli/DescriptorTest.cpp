// The command's own descriptors: started with standard ones closed, writing to a pipe nobody
// reads, and handed a --library that is no file to load.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace vespra::test {
namespace {

namespace fs = std::filesystem;

// A shell line that starts the command with the stand-in edition; the shell's redirections
// close or replace descriptors before the command starts. A command that would wait for ever is
// killed after a minute, which fails the case instead of holding up the run.
TChildResult Shell(const std::string& redirections, const std::string& args,
                   std::map<std::string, std::optional<std::string>> env = {},
                   TOutput output = TOutput::Collect) {
  env.emplace("LC_ALL", "C.UTF-8");
  env.emplace("VESPRA_WIN_INI", "/nonexistent/vespra-test/win.ini");
  const std::string line = std::string("exec '") + VESPRA_COMMAND + "' " + args + " " + redirections;
  return RunChild({"/bin/sh", "-c", line}, {.Env = env, .Output = output, .Limit = std::chrono::seconds(60)});
}

std::string WithFake(const std::string& args) {
  return std::string("--library '") + FAKE_LIBRARY + "' " + args;
}

// With standard input and error closed, the status pipe would be made on 0 and 2, and whatever
// the library says on standard error (here one warning during the call) would be read as the
// status line.
TEST(DescriptorTest, ClosedStandardDescriptorsDoNotBecomeTheStatusChannel) {
  const TChildResult r = Shell("<&- 2>&-", WithFake("--date x"), {{"FAKE_STDERR", "a warning"}});
  EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
  EXPECT_EQ(r.Out, "x|0|0\n");
  // With standard error open again, the warning is where it belongs.
  const TChildResult open = Shell("<&-", WithFake("--date x"), {{"FAKE_STDERR", "a warning"}});
  EXPECT_TRUE(open.ExitedWith(0)) << open.Describe();
  EXPECT_EQ(open.Out, "x|0|0\n");
  EXPECT_NE(open.Err.find("a warning\n"), std::string::npos) << open.Err;
}

// A closed standard output loses the date: that is status 4, not a success into /dev/null.
TEST(DescriptorTest, AClosedStandardOutputIsAnOutputError) {
  const TChildResult r = Shell(">&-", WithFake("--date x"));
  EXPECT_TRUE(r.ExitedWith(4)) << r.Describe();
  EXPECT_NE(r.Err.find("standard output is closed"), std::string::npos) << r.Err;
}

// The reader of standard output has gone before the command writes: status 4 and one line, not
// the end of the process by SIGPIPE (which a shell shows as 141).
TEST(DescriptorTest, AReaderThatHasGoneIsAnOutputError) {
  for (const std::string& args : {WithFake(""), std::string("--help")}) {
    SCOPED_TRACE(args);
    const TChildResult r = Shell("", args, {}, TOutput::ReaderGone);
    EXPECT_TRUE(r.ExitedWith(4)) << r.Describe();
    EXPECT_EQ(r.Err, "vespra: cannot write to standard output: Broken pipe\n");
  }
}

// Only a regular file is handed to the loader, which would wait on a FIFO for a writer for ever.
TEST(DescriptorTest, ALibraryThatIsNoFileIsAUsageError) {
  const TTempDir dir("vespra-fifo");
  const fs::path fifo = dir.Path() / "VESPRAUS.so";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct TCase {
    std::string Path;
    std::string Says;
  };
  const TCase cases[] = {
      {fifo.string(), "is a FIFO"},
      {dir.Path().string(), "is a folder"},
      {"/dev/zero", "is a device"},
  };
  for (const auto& c : cases) {
    const TChildResult r = Shell("", "--library '" + c.Path + "'");
    EXPECT_TRUE(r.ExitedWith(2)) << c.Path << ": " << r.Describe();
    EXPECT_NE(r.Err.find("--library " + c.Path + " " + c.Says), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("usage: vespra"), std::string::npos) << r.Err;
  }
}

}  // namespace
}  // namespace vespra::test
