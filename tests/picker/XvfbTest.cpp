// The dialog on a real X server looks as it does on the headless display: the same call is
// shown once headless (its picture written by the input script) and once on a private Xvfb
// (its window read back with xwd), and the two pictures are compared.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/gfx/Png.h"
#include "tests/support/CalendHarness.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

namespace vespra::test {
namespace {

TEST(DialogOnXvfb, LooksAsOnTheHeadlessDisplay) {
  for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert"})
    if (!HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
  TXvfb server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  const TTempDir temp("vespra-xvfb");
  const std::string dir = temp.Path().string();

  TChildOptions options = Headless("shot " + dir + "/headless.png; close");
  options.Status = TStatusChannel::Pipe;
  const TChildResult headless = Drive("VESPRAUS", {"text", "12/25/97", "call", "0", "0"}, options);
  ASSERT_EQ(headless.Status, "closed\n") << headless.Err;
  const std::optional<gfx::TFramebuffer> expected = gfx::ReadPng(dir + "/headless.png");
  ASSERT_TRUE(expected);

  TChildResult onX;
  options.Env["VESPRA_BACKEND"] = std::nullopt;
  options.Env["DISPLAY"] = server.Name();
  std::thread call([&] { onX = Drive("VESPRAUS", {"text", "12/25/97", "call", "0", "0"}, options); });
  // A failed assertion returns early: the server goes first, which ends the call, so that the
  // thread can be joined rather than left to end the test programme.
  struct TJoin {
    std::thread& Call;
    TXvfb& Server;
    ~TJoin() {
      if (!Call.joinable()) return;
      Server.Stop();
      Call.join();
    }
  } join{call, server};
  // Waits with generous limits, never measuring anything: the window shows, is painted, and is
  // read back until it shows the dialog's picture.
  std::string window;
  for (int i = 0; i < 200 && window.empty(); ++i) {
    window = server.Run("xdotool search --onlyvisible --name '^Vespra$' | head -1");
    if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(window.empty()) << "the dialog's window never showed";
  const std::string geometry = server.Run("xdotool getwindowgeometry " + window);
  EXPECT_NE(geometry.find("Position: 200,99"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Geometry: 191x160"), std::string::npos) << geometry;

  std::optional<gfx::TFramebuffer> shown;
  ::testing::AssertionResult same = ::testing::AssertionFailure() << "no picture read back";
  for (int i = 0; i < 50; ++i) {
    server.Run("xwd -silent -id " + window + " | convert xwd:- " + dir + "/x11.png");
    shown = gfx::ReadPng(dir + "/x11.png");
    if (shown && shown->Width() == expected->Width() && shown->Height() == expected->Height()) {
      gfx::WritePng(*expected, dir + "/expected.png");
      same = MatchesReference(*shown, dir + "/expected.png", 24);
      if (same) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(same);

  server.Run("xdotool key --clearmodifiers alt+F4");
  call.join();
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
TEST(DialogOnXvfb, AtTheScreensDpiItIsScaledAndAClickPicksTheCellDrawnThere) {
  for (const char* tool : {"Xvfb", "xdotool", "xrdb", "xwd", "convert"})
    if (!HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
  TXvfb server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  const TTempDir temp("vespra-xvfb-dpi");
  const std::string dir = temp.Path().string();
  std::ofstream(dir + "/resources") << "Xft.dpi: 192\n";
  int status = -1;
  server.Run("xrdb -nocpp -merge " + dir + "/resources", &status);
  ASSERT_EQ(status, 0);

  TChildOptions options = Headless("");
  options.Status = TStatusChannel::Pipe;
  options.Env["VESPRA_BACKEND"] = std::nullopt;
  options.Env["VESPRA_SCALE"] = std::nullopt;
  options.Env["GDK_SCALE"] = std::nullopt;
  options.Env["DISPLAY"] = server.Name();
  TChildResult onX;
  std::thread call([&] { onX = Drive("VESPRAUS", {"text", "3/5/97", "call", "0", "0"}, options); });
  struct TJoin {
    std::thread& Call;
    TXvfb& Server;
    ~TJoin() {
      if (!Call.joinable()) return;
      Server.Stop();
      Call.join();
    }
  } join{call, server};
  std::string window;
  for (int i = 0; i < 200 && window.empty(); ++i) {
    window = server.Run("xdotool search --onlyvisible --name '^Vespra$' | head -1");
    if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(window.empty()) << "the dialog's window never showed";
  const std::string geometry = server.Run("xdotool getwindowgeometry " + window);
  EXPECT_NE(geometry.find("Position: 400,198"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Geometry: 382x320"), std::string::npos) << geometry;

  // The cell is at 110, 56 of the client area and 26 x 14 large: device pixels 220 to 271 and
  // 112 to 139, with the grid line before it at 218 and 219.
  std::optional<gfx::TFramebuffer> shown;
  for (int i = 0; i < 50 && !(shown && shown->Pixel(220, 112) == gfx::Rgb(255, 255, 255)); ++i) {
    if (i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Run("xwd -silent -id " + window + " | convert xwd:- " + dir + "/x11.png");
    shown = gfx::ReadPng(dir + "/x11.png");
  }
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Pixel(220, 112), gfx::Rgb(255, 255, 255));
  EXPECT_EQ(shown->Pixel(219, 112), gfx::Rgb(192, 192, 192));
  server.Run("xdotool mousemove --window " + window + " 220 112 click 1");
  server.Run("xdotool key --window " + window + " --clearmodifiers alt+F4");
  call.join();
  EXPECT_TRUE(onX.ExitedWith(0)) << onX.Describe();
  const auto calls = Lines(onX, "call");
  ASSERT_EQ(calls.size(), 1u) << onX.Err;
  EXPECT_EQ(calls[0]["buffer"], "3/6/97");
}

}  // namespace
}  // namespace vespra::test
