// CALEND with the picker linked into the test, so that a test can act from inside a run: calls
// made while one is in progress (from another thread or from the run itself) are refused, and
// an unload asked for during a run waits for the call to end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "include/vespra.h"
#include "picker/Library.h"
#include "platform/vcl/TApplication.h"

namespace vespra::test {
namespace {

using namespace picker;

class CalendInProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // Start from a fresh load with settings of our own.
    WEP(0);
    setenv("VESPRA_BACKEND", "headless", 1);
    setenv("VESPRA_INPUT", "close", 1);
    setenv("VESPRA_WIN_INI", "/nonexistent/vespra-test/win.ini", 1);
    unsetenv("VESPRA_STATUS_FD");
    StartLibrary();
    ASSERT_NE(vcl::Application, nullptr);
  }
  void TearDown() override { WEP(0); }
};

TEST_F(CalendInProcess, CallsDuringARunAreRefused) {
  char outer[256] = "03/05/1997", fromThread[256] = "1/2/98", nested[256] = "1/2/98";
  char *threadResult = nullptr, *nestedResult = nullptr;
  bool once = false;
  vcl::Application->OnIdle = [&] {
    if (std::exchange(once, true)) return;
    std::thread other([&] { threadResult = CALEND(fromThread, 0, 1); });
    other.join();
    nestedResult = CALEND(nested, 0, 1);
  };
  EXPECT_EQ(CALEND(outer, 0, 0), outer);
  EXPECT_TRUE(once);
  EXPECT_EQ(threadResult, fromThread);
  EXPECT_STREQ(fromThread, "1/2/98");
  EXPECT_EQ(nestedResult, nested);
  EXPECT_STREQ(nested, "1/2/98");
  EXPECT_STREQ(outer, "3/5/97");  // the outer dialog still took the script's close
  // The refused calls left the running dialog alone, and the next call works.
  std::strcpy(outer, "03/06/1997");
  vcl::Application->OnIdle = nullptr;
  EXPECT_EQ(CALEND(outer, 0, 0), outer);
  EXPECT_STREQ(outer, "3/6/97");
}

TEST_F(CalendInProcess, UnloadDuringARunWaitsForTheCall) {
  char buffer[256] = "03/05/1997";
  bool loadedAfterWep = false;
  vcl::Application->OnIdle = [&] {
    vcl::Application->OnIdle = nullptr;
    EXPECT_EQ(WEP(0), 1);
    loadedAfterWep = LibraryStarted() && vcl::Application != nullptr;
  };
  EXPECT_EQ(CALEND(buffer, 0, 0), buffer);
  EXPECT_TRUE(loadedAfterWep);
  EXPECT_STREQ(buffer, "3/5/97");
  EXPECT_FALSE(LibraryStarted());
  EXPECT_EQ(vcl::Application, nullptr);
  // A later call loads again.
  std::strcpy(buffer, "03/06/1997");
  EXPECT_EQ(CALEND(buffer, 0, 0), buffer);
  EXPECT_STREQ(buffer, "3/6/97");
}

// The dialog goes when its call returns: the application object owns nothing afterwards.
TEST_F(CalendInProcess, NothingIsLeftAfterACall) {
  char buffer[256] = "3/5/97";
  const int before = vcl::Application->ComponentCount();
  for (int i = 0; i < 3; ++i) CALEND(buffer, 0, 0);
  EXPECT_EQ(vcl::Application->ComponentCount(), before);
}

}  // namespace
}  // namespace vespra::test
