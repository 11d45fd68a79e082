// The set-up probe's atoms: the server's own, the same that Xlib's connection then finds, when
// the server lets the probe in; none when the server demands a cookie, which only Xlib sends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/x11/ServerProbe.h"
#include "tests/support/CookieFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

// Xlib last: its macros would clash with the names above.
#include <X11/Xlib.h>

namespace vespra::test {
namespace {

using display::TServerAnswer;
using display::TServerProbe;

constexpr int kLimitMs = 5000;

class ServerProbeAtoms : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  }

  // One atom every server has, and one that only the probe can have made.
  const std::string fresh_ = "VESPRA_PROBE_" + std::to_string(getpid());
  const char* names_[2] = {"WM_PROTOCOLS", fresh_.c_str()};
};

TEST_F(ServerProbeAtoms, AreTheServersOwn) {
  TXvfb server;
  ASSERT_TRUE(server.Start());
  TServerProbe probe(server.Name(), kLimitMs, names_);
  ASSERT_EQ(probe.Wait(), TServerAnswer::Answered);

  Display* d = XOpenDisplay(server.Name().c_str());
  ASSERT_NE(d, nullptr);
  std::vector<std::uint32_t> found;
  // Only if it exists: the fresh atom is there only if the probe made it.
  for (const char* name : names_) found.push_back(std::uint32_t(XInternAtom(d, name, True)));
  XCloseDisplay(d);
  EXPECT_NE(found[1], 0u) << "the probe did not make " << fresh_;
  EXPECT_EQ(probe.Atoms(), found);
}

TEST_F(ServerProbeAtoms, AreLeftToXlibWhereTheServerDemandsACookie) {
  const TTempDir temp("vespra-probe");
  const auto cookieFile = temp.Path() / "auth";
  WriteCookieFile(cookieFile);
  TXvfb server;
  ASSERT_TRUE(server.Start(24, {"-auth", cookieFile.string()}));
  TServerProbe probe(server.Name(), kLimitMs, names_);
  EXPECT_EQ(probe.Wait(), TServerAnswer::Answered);
  EXPECT_TRUE(probe.Atoms().empty());
}

}  // namespace
}  // namespace vespra::test
