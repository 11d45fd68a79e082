// Xlib is opened only when a run chooses the X11 backend: the editions do not need it, and a
// headless run never maps it (the loader's own account of the files it loads says so).
#include <gtest/gtest.h>

#include "tests/support/CalendHarness.h"
#include "tests/support/XServer.h"

namespace vespra::test {
namespace {

std::string CommandPath() { return std::string(VESPRA_BINARY_DIR) + "/cli/vespra"; }

TEST(XlibLoadTest, TheEditionsDoNotNeedXlib) {
  if (!HaveProgram("readelf")) GTEST_SKIP() << "readelf is not installed";
  for (const char* module : {"VESPRAUS", "VESPRAFR"}) {
    const TChildResult r =
        RunChild({"/bin/sh", "-c", "readelf -d '" + EditionPath(module) + "' | grep NEEDED"});
    ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
    EXPECT_EQ(r.Out.find("libX11"), std::string::npos) << module << ":\n" << r.Out;
  }
}

TEST(XlibLoadTest, OnlyARunOnX11LoadsIt) {
  TChildOptions headless = Headless("close");
  headless.Env["LD_DEBUG"] = "files";
  const TChildResult h = RunChild({CommandPath(), "--date", "3/5/97"}, headless);
  ASSERT_TRUE(h.ExitedWith(0)) << h.Describe();
  EXPECT_EQ(h.Out, "3/5/97\n");
  EXPECT_EQ(h.Err.find("libX11.so"), std::string::npos) << "a headless run loaded Xlib";
  // The same account on X11 names it: a display with no server loads Xlib and then refuses.
  TChildOptions x11 = headless;
  x11.Env["VESPRA_BACKEND"] = std::nullopt;
  x11.Env["DISPLAY"] = ":4999";
  const TChildResult x = RunChild({CommandPath(), "--date", "3/5/97"}, x11);
  EXPECT_TRUE(x.ExitedWith(3)) << x.Describe();
  EXPECT_NE(x.Err.find("libX11.so"), std::string::npos);
}

}  // namespace
}  // namespace vespra::test
