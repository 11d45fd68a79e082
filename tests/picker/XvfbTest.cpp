// The dialog on a real X server looks as it does on the headless display: the same call is
// shown once headless (its picture written by the input script) and once on a private Xvfb
// (its window read back with xwd), and the two pictures are compared.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <fstream>
#include <thread>

#include "platform/gfx/Png.h"
#include "tests/support/CalendHarness.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

namespace vespra::test {
namespace {

// A private Xvfb and one call of an edition shown on it from a thread of the test.
class DialogOnXvfb : public ::testing::Test {
 protected:
  // Skips the test when a tool is missing (the caller returns then); starts the server.
  void StartServer(std::initializer_list<const char*> tools) {
    for (const char* tool : tools)
      if (!HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
    ASSERT_TRUE(Server_.Start()) << "Xvfb did not start";
  }

  // Starts the call on the server, its backend and scale those of the screen.
  void StartCall(const std::string& text, TChildOptions options) {
    options.Status = TStatusChannel::Pipe;
    for (const char* name : {"VESPRA_BACKEND", "VESPRA_SCALE", "GDK_SCALE"}) options.Env[name] = std::nullopt;
    options.Env["DISPLAY"] = Server_.Name();
    Call_ = std::thread([this, text, options] { OnX_ = Drive("VESPRAUS", {"text", text, "call", "0", "0"}, options); });
  }

  // The dialog's window, waited for with generous limits, never measuring anything.
  std::string Window() {
    std::string window;
    for (int i = 0; i < 200 && window.empty(); ++i) {
      window = Server_.Run("xdotool search --onlyvisible --name '^Vespra$' | head -1");
      if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return window;
  }

  // The window's pixels as the server holds them, read back until `done` accepts them (at most
  // 50 times); the last picture read, if any.
  template <class Done>
  std::optional<gfx::TFramebuffer> ReadBack(const std::string& window, Done done) {
    std::optional<gfx::TFramebuffer> shown;
    for (int i = 0; i < 50; ++i) {
      if (i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      Server_.Run("xwd -silent -id " + window + " | convert xwd:- " + Temp_.Path().string() + "/x11.png");
      shown = gfx::ReadPng(Temp_.Path().string() + "/x11.png");
      if (shown && done(*shown)) break;
    }
    return shown;
  }

  // Waits for the call to end and gives what it did.
  const TChildResult& EndedCall() {
    Call_.join();
    return OnX_;
  }

  // A failed assertion returns early: the server goes first, which ends the call, so that the
  // thread can be joined rather than left to end the test programme.
  void TearDown() override {
    if (!Call_.joinable()) return;
    Server_.Stop();
    Call_.join();
  }

  TXvfb Server_;
  const TTempDir Temp_{"vespra-xvfb"};

 private:
  std::thread Call_;
  TChildResult OnX_;
};

TEST_F(DialogOnXvfb, LooksAsOnTheHeadlessDisplay) {
  StartServer({"Xvfb", "xdotool", "xwd", "convert"});
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string dir = Temp_.Path().string();
  TChildOptions options = Headless("shot " + dir + "/headless.png; close");
  options.Status = TStatusChannel::Pipe;
  const TChildResult headless = Drive("VESPRAUS", {"text", "12/25/97", "call", "0", "0"}, options);
  ASSERT_EQ(headless.Status, "closed\n") << headless.Err;
  const std::optional<gfx::TFramebuffer> expected = gfx::ReadPng(dir + "/headless.png");
  ASSERT_TRUE(expected);
  gfx::WritePng(*expected, dir + "/expected.png");

  StartCall("12/25/97", options);
  const std::string window = Window();
  ASSERT_FALSE(window.empty()) << "the dialog's window never showed";
  const std::string geometry = Server_.Run("xdotool getwindowgeometry " + window);
  EXPECT_NE(geometry.find("Position: 200,99"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Geometry: 191x160"), std::string::npos) << geometry;

  ::testing::AssertionResult same = ::testing::AssertionFailure() << "no picture read back";
  ReadBack(window, [&](const gfx::TFramebuffer& shown) {
    if (shown.Width() != expected->Width() || shown.Height() != expected->Height()) return false;
    same = MatchesReference(shown, dir + "/expected.png", 24);
    return bool(same);
  });
  EXPECT_TRUE(same);

  Server_.Run("xdotool key --clearmodifiers alt+F4");
  const TChildResult& onX = EndedCall();
  EXPECT_TRUE(onX.ExitedWith(0)) << onX.Describe();
  const auto calls = Lines(onX, "call");
  ASSERT_EQ(calls.size(), 1u) << onX.Err;
  EXPECT_EQ(calls[0]["result"], "same");
  EXPECT_EQ(calls[0]["buffer"], "12/25/97");
  EXPECT_EQ(onX.Status, "closed\n");
}

// With Xft.dpi at 192 on the screen (as a desktop at 200 % sets it) the dialog is twice its
// size, and a click at a device position picks the cell drawn under it: the top-left pixel of
// the cell of 6 March 1997 (Sunday first: column 4 of row 2), one pixel right of a grid line.
TEST_F(DialogOnXvfb, AtTheScreensDpiItIsScaledAndAClickPicksTheCellDrawnThere) {
  StartServer({"Xvfb", "xdotool", "xrdb", "xwd", "convert"});
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string dir = Temp_.Path().string();
  std::ofstream(dir + "/resources") << "Xft.dpi: 192\n";
  int status = -1;
  Server_.Run("xrdb -nocpp -merge " + dir + "/resources", &status);
  ASSERT_EQ(status, 0);

  StartCall("3/5/97", Headless(""));
  const std::string window = Window();
  ASSERT_FALSE(window.empty()) << "the dialog's window never showed";
  const std::string geometry = Server_.Run("xdotool getwindowgeometry " + window);
  EXPECT_NE(geometry.find("Position: 400,198"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Geometry: 382x320"), std::string::npos) << geometry;

  // The cell is at 110, 56 of the client area and 26 x 14 large: device pixels 220 to 271 and
  // 112 to 139, with the grid line before it at 218 and 219.
  const std::optional<gfx::TFramebuffer> shown = ReadBack(window, [](const gfx::TFramebuffer& picture) {
    return picture.Pixel(220, 112) == gfx::Rgb(255, 255, 255);
  });
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Pixel(220, 112), gfx::Rgb(255, 255, 255));
  EXPECT_EQ(shown->Pixel(219, 112), gfx::Rgb(192, 192, 192));
  Server_.Run("xdotool mousemove --window " + window + " 220 112 click 1");
  Server_.Run("xdotool key --window " + window + " --clearmodifiers alt+F4");
  const TChildResult& onX = EndedCall();
  EXPECT_TRUE(onX.ExitedWith(0)) << onX.Describe();
  const auto calls = Lines(onX, "call");
  ASSERT_EQ(calls.size(), 1u) << onX.Err;
  EXPECT_EQ(calls[0]["buffer"], "3/6/97");
}

}  // namespace
}  // namespace vespra::test
