// The set-up probe's atoms: the server's own, the same that Xlib's connection then finds, when
// the server lets the probe in; none when the server demands a cookie, which only Xlib sends.
// And its connection: kept after an answer until it is closed, closed at once without one.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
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

using ServerProbeConnection = ServerProbeAtoms;

long OpenDescriptors() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
}

TEST_F(ServerProbeConnection, StaysOpenAfterAnAnswerUntilClosed) {
  TXvfb server;
  ASSERT_TRUE(server.Start());
  const long before = OpenDescriptors();
  TServerProbe probe(server.Name(), kLimitMs, names_);
  ASSERT_EQ(probe.Wait(), TServerAnswer::Answered);
  EXPECT_EQ(OpenDescriptors(), before + 1);
  probe.Close();
  EXPECT_EQ(OpenDescriptors(), before);
  probe.Close();  // once closed, closing again does nothing
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(ServerProbeConnection, IsClosedAtOnceWhenNothingAnswers) {
  // A local display whose socket takes connections into its backlog and never answers them.
  const int number = 7000 + int(getpid() % 20000);
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, path.data(), path.size());  // abstract: no file to leave behind
  const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(listener, 4) != 0) {
    close(listener);
    GTEST_SKIP() << "display " << number << " is taken";
  }
  const long before = OpenDescriptors();
  TServerProbe probe(":" + std::to_string(number), 100, names_);
  EXPECT_EQ(probe.Wait(), TServerAnswer::Silent);
  EXPECT_EQ(OpenDescriptors(), before);
  close(listener);
}

}  // namespace
}  // namespace vespra::test
