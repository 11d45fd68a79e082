// The status channel between the command and an edition: the edition writes only into the pipe
// that was made for it, and no child of the host inherits the variable that names it.
#include <gtest/gtest.h>

#include "tests/support/CalendHarness.h"

namespace vespra::test {
namespace {

TEST(StatusChannelTest, AnEditionWritesOnlyIntoThePipeNamedByItsIdentity) {
  struct TCase {
    std::string Kind;
    std::string AfterLoad;  // the variable, once the edition has loaded
    std::string Pipe;       // what the edition wrote into the pipe (driver escaping)
  };
  // Whatever the variable names, the call itself works and nothing lands anywhere but the pipe;
  // the variable is dropped only when it was a channel and was taken.
  const TCase cases[] = {
      {"channel", "unset", "closed\\x0A"},
      {"bare", "set", ""},
      {"readend", "set", ""},
      {"otherinode", "set", ""},
      {"file", "set", ""},
      {"stdout", "set", ""},
  };
  for (const auto& c : cases) {
    const TChildResult r = Drive("VESPRAUS", {"channel", c.Kind, "text", "3/5/97", "call", "0", "0", "drain"},
                                 Headless("close"));
    ASSERT_TRUE(r.ExitedWith(0)) << c.Kind << ": " << r.Describe();
    const auto channel = Lines(r, "channel"), calls = Lines(r, "call"), drained = Lines(r, "drain");
    ASSERT_EQ(channel.size(), 1u) << c.Kind << ": " << r.Out;
    ASSERT_EQ(calls.size(), 1u) << c.Kind << ": " << r.Out;
    ASSERT_EQ(drained.size(), 1u) << c.Kind << ": " << r.Out;
    EXPECT_EQ(channel[0]["variable"], c.AfterLoad) << c.Kind;
    EXPECT_EQ(calls[0]["buffer"], "3/5/97") << c.Kind;
    EXPECT_EQ(drained[0]["pipe"], c.Pipe) << c.Kind;
    EXPECT_EQ(drained[0]["file"], "") << c.Kind;
  }
}

// The command names the channel only while the edition loads, so the call (and anything it
// might start) no longer sees it; an inherited value is dropped too.
TEST(StatusChannelTest, TheCallDoesNotSeeTheVariable) {
  for (const std::optional<std::string>& inherited :
       {std::optional<std::string>(), std::optional<std::string>("1")}) {
    const TChildResult r = RunChild({VESPRA_COMMAND, "--library", FAKE_LIBRARY},
                                    {.Env = {{"FAKE_PROBE", "1"},
                                             {"VESPRA_STATUS_FD", inherited},
                                             {"VESPRA_WIN_INI", std::nullopt},
                                             {"LC_ALL", "C.UTF-8"}}});
    EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
    EXPECT_EQ(r.Out, "-|-\n");
  }
}

}  // namespace
}  // namespace vespra::test
