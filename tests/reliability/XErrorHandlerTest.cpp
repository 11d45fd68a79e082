// Xlib's error handlers are process-wide: a host that unloads an edition after a call, with two
// editions in use or with its own error traps, must never have Xlib call into the unloaded
// library, and its own handlers must see its own errors.
#include <gtest/gtest.h>

#include "tests/support/CalendHarness.h"
#include "tests/support/XServer.h"

namespace vespra::test {
namespace {

struct TScenario {
  const char* Name;
  const char* Argument;
  int Status;
  std::string Out;
};

class XErrorHandlersAfterUnload : public ::testing::TestWithParam<TScenario> {};

TEST_P(XErrorHandlersAfterUnload, ReachTheHostAndNeverTheLibrary) {
  if (!HaveProgram("Xvfb") || !HaveProgram("xdotool"))
    GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup.sh installs them)";
  TXvfb server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  TChildOptions o = Headless("");
  o.Env["VESPRA_BACKEND"] = std::nullopt;
  o.Env["VESPRA_INPUT"] = std::nullopt;
  o.Env["DISPLAY"] = server.Name();
  o.Limit = std::chrono::seconds(90);
  const TChildResult r =
      RunChild({std::string(VESPRA_BINARY_DIR) + "/tests/reliability/vespra-x-error-host",
                GetParam().Argument, EditionPath("VESPRAUS"), EditionPath("VESPRAFR")},
               o);
  EXPECT_TRUE(r.ExitedWith(GetParam().Status)) << r.Describe();
  EXPECT_EQ(r.Out, GetParam().Out);
}

INSTANTIATE_TEST_SUITE_P(
    Table, XErrorHandlersAfterUnload,
    ::testing::Values(TScenario{"TwoEditionsAtOnce", "two-editions", 0,
                                "host error 1\nhost error 2\ndone\n"},
                      TScenario{"HostTrapAroundTheCall", "push-pop", 0, "host error 1\ndone\n"},
                      TScenario{"HostIOTrapAroundTheCall", "io-push-pop", 7, "host io error\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vespra::test
