// CALEND under valgrind's memcheck: a short run of calls through every way of closing, the
// odd buffers included, with no invalid access and no leak. One run keeps the library loaded
// (what the calls themselves leave behind); the other unloads it as a host that is done with it
// would (what the library keeps for the life of its load must be given back then).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CalendHarness.h"
#include "tests/support/XServer.h"

namespace vespra::test {
namespace {

struct TMemcheckCase {
  const char* Name;
  const char* Module;
  const char* Accelerator;
  bool Unload;
};

std::vector<std::string> Calls(const TMemcheckCase& c) {
  return {"text", "03/05/1997",
          "env", "VESPRA_INPUT=close", "call", "0", "0", "expect", "3/5/97",
          "text", "12/31/1999",
          "env", "VESPRA_INPUT=click 30 148", "call", "1", "0", "expect", "12/31/99",
          "env", std::string("VESPRA_INPUT=key ") + c.Accelerator, "call", "6", "0",
          "text", "03/05/1997",
          "env", "VESPRA_INPUT=click 96 75", "call", "0", "1", "expect", "3/12/97",
          "env", "VESPRA_INPUT=key plus; key minus; key minus; key alt+F4", "call", "257", "0",
          "expect", "3/11/97",
          "env", "VESPRA_INPUT=click 160 148; close; close", "call", "65535", "65535",
          "fill", "31",
          "env", "VESPRA_INPUT=type garbage; key alt+F4", "call", "0", "0", "expect", "garbage",
          "fill", "E9",
          "env", "VESPRA_INPUT=type 2/29/2000; key Return", "call", "3", "256", "expect",
          "2/29/00",
          "env", "VESPRA_INPUT=frobnicate", "call", "0", "0",
          "null", "0", "0"};
}

class Memcheck : public ::testing::TestWithParam<TMemcheckCase> {};

TEST_P(Memcheck, NoInvalidAccessAndNoLeak) {
#ifdef VESPRA_SANITIZED
  GTEST_SKIP() << "the sanitizer build checks the same with AddressSanitizer and LeakSanitizer";
#endif
  if (!HaveProgram("valgrind")) GTEST_SKIP() << "valgrind is needed (scripts/setup.sh installs it)";
  const TMemcheckCase& c = GetParam();
  std::vector<std::string> argv = {
      "/usr/bin/env", "valgrind", "--quiet", "--error-exitcode=99", "--leak-check=full",
      "--errors-for-leak-kinds=definite,indirect", "--show-leak-kinds=definite,indirect",
      "--keep-debuginfo=yes", "--track-origins=yes",
      "--suppressions=" + std::string(VESPRA_SOURCE_DIR) + "/tests/reliability/valgrind.supp",
      DriverPath(), EditionPath(c.Module)};
  for (auto& a : Calls(c)) argv.push_back(a);
  if (!c.Unload) argv.push_back("keep");
  TChildOptions o = Headless("");
  o.Limit = std::chrono::seconds(240);
  const TChildResult r = RunChild(argv, o);
  EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
  EXPECT_EQ(r.Err.find("=="), std::string::npos) << r.Err;
  EXPECT_EQ(Lines(r, "call").size(), 9u) << r.Out;
}

INSTANTIATE_TEST_SUITE_P(Runs, Memcheck,
                         ::testing::Values(TMemcheckCase{"UsCalls", "VESPRAUS", "alt+c", false},
                                           TMemcheckCase{"FrCalls", "VESPRAFR", "alt+f", false},
                                           TMemcheckCase{"UsLoadAndUnload", "VESPRAUS", "alt+c",
                                                         true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vespra::test
