// The dialogs among other windows, on a private Xvfb, through the `vespra` command: what they tell
// a window manager, what openbox makes of it, and the icon it is given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/XServer.h"

// Xlib last: its macros (Expose, FocusIn, None ...) would clash with the seam's names.
#include "tests/support/XClient.h"
#include <X11/Xlib.h>

namespace vespra::test {
namespace {

namespace fs = std::filesystem;

const std::string kDialogHints = "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, 0x0, 0x0";

class X11WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("Xvfb") || !HaveProgram("xdotool") || !HaveProgram("xprop"))
      GTEST_SKIP() << "Xvfb, xdotool and xprop are needed (scripts/setup.sh installs them)";
    ASSERT_TRUE(server_.Start()) << "Xvfb did not start";
    // Four-digit years, so that a step past 31 December 9999 brings up the message box.
    settings_ = fs::temp_directory_path() / ("vespra-wm-" + std::to_string(getpid()) + ".ini");
    std::ofstream(settings_) << "[intl]\nsShortDate=M/d/yyyy\n";
  }
  void TearDown() override { fs::remove(settings_); }

  void StartWindowManager() {
    if (!HaveProgram("openbox")) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(wm_.Start({"openbox", "--sm-disable"}, {.Env = {{"DISPLAY", server_.Name()}},
                                                        .Errors = TErrorOutput::Discard,
                                                        .Limit = std::chrono::hours(1)}));
    for (int i = 0;
         i < 500 &&
         server_.Run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos;
         ++i)
      usleep(20000);
  }

  // Starts the command and waits for its dialog; the dialog's window id.
  std::string StartPicker(const std::string& date) {
    EXPECT_TRUE(picker_.Start({std::string(VESPRA_BINARY_DIR) + "/cli/vespra", "--date", date},
                              {.Env = {{"DISPLAY", server_.Name()},
                                       {"VESPRA_BACKEND", ""},
                                       {"VESPRA_WIN_INI", settings_.string()}}}));
    return WaitFor("--name '^Vespra$'");
  }

  // The first visible window xdotool finds with these search options, waiting for it.
  std::string WaitFor(const std::string& search, const std::string& not_this = "") {
    for (int i = 0; i < 500; ++i) {
      std::istringstream ids(server_.Run("xdotool search --onlyvisible " + search));
      for (std::string id; std::getline(ids, id);)
        if (!id.empty() && id != not_this) return id;
      usleep(20000);
    }
    ADD_FAILURE() << "no window for " << search;
    return "0";
  }

  std::string Property(const std::string& window, const std::string& name) {
    return server_.Run("xprop -id " + window + " " + name);
  }

  // Waits (a bounded time, a guard against hangs) until `holds` is true; whether it came true.
  bool Eventually(const std::function<bool()>& holds) {
    for (int i = 0; i < 250; ++i) {
      if (holds()) return true;
      usleep(20000);
    }
    return false;
  }

  // Asks the window manager for a state of the window, as a pager or xdotool does.
  void RequestState(const std::string& window, const char* state) {
    Display* d = XOpenDisplay(server_.Name().c_str());
    ASSERT_TRUE(d);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window(std::stoul(window));
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // add
    e.xclient.data.l[1] = long(XInternAtom(d, state, False));
    e.xclient.data.l[3] = 2;  // from a pager, as the user's own request
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XCloseDisplay(d);
  }

  // Openbox handles requests in order: once a later one shows, the earlier ones are handled.
  void WaitUntilHandled(const std::string& window) {
    RequestState(window, "_NET_WM_STATE_ABOVE");
    EXPECT_TRUE(Eventually([&] {
      return Property(window, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE") != std::string::npos;
    }));
  }

  TXvfb server_;
  TChild wm_, picker_;
  fs::path settings_;
};

TEST_F(X11WindowManagerTest, EveryDialogOffersMovingAndClosingOnly) {
  const std::string picker = StartPicker("12/31/9999");
  EXPECT_NE(Property(picker, "_MOTIF_WM_HINTS").find(kDialogHints), std::string::npos);
  // The about form, from the About button.
  server_.Run("xdotool mousemove --window " + picker + " 150 148 click 1");
  const std::string about = WaitFor("--name '^About'");
  EXPECT_NE(Property(about, "_MOTIF_WM_HINTS").find(kDialogHints), std::string::npos);
  server_.Run("xdotool windowfocus --sync " + about + " key Return");
  ASSERT_TRUE(Eventually(
      [&] { return server_.Run("xdotool search --onlyvisible --name '^About'").empty(); }));
  // The message box, from a step past the last day of the calendar.
  server_.Run("xdotool windowfocus --sync " + picker + " key plus");
  const std::string box = WaitFor("--class '^vespra$'", picker);
  EXPECT_NE(Property(box, "_MOTIF_WM_HINTS").find(kDialogHints), std::string::npos);
  server_.Run("xdotool windowfocus --sync " + box + " key Return");
  server_.Run("xdotool windowfocus --sync " + picker + " key --clearmodifiers alt+c");
  EXPECT_EQ(picker_.ReadLine(), "12/31/9999");
}

// Openbox offers minimising and full screen to every dialog whatever its hints say; the modal
// picker undoes both, so it stays on the screen where it was while the call waits.
TEST_F(X11WindowManagerTest, UnderOpenboxTheModalPickerIsNeitherMinimisedNorFullScreen) {
  StartWindowManager();
  const std::string picker = StartPicker("3/5/1997");
  const std::string allowed = Property(picker, "_NET_WM_ALLOWED_ACTIONS");
  for (const char* never : {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"})
    EXPECT_EQ(allowed.find(never), std::string::npos) << allowed;

  server_.Run("xdotool windowminimize " + picker);
  WaitUntilHandled(picker);
  EXPECT_TRUE(Eventually([&] {
    return Property(picker, "WM_STATE").find("Normal") != std::string::npos &&
           server_.Run("xwininfo -id " + picker).find("IsViewable") != std::string::npos;
  })) << Property(picker, "WM_STATE");

  RequestState(picker, "_NET_WM_STATE_FULLSCREEN");
  WaitUntilHandled(picker);
  EXPECT_TRUE(Eventually([&] {
    return Property(picker, "_NET_WM_STATE").find("FULLSCREEN") == std::string::npos;
  })) << Property(picker, "_NET_WM_STATE");

  server_.Run("xdotool windowfocus --sync " + picker + " key --clearmodifiers alt+c");
  EXPECT_EQ(picker_.ReadLine(), "3/5/1997");
}

TEST_F(X11WindowManagerTest, TheIconIsTransparentOutsideTheDrawnWindow) {
  const std::string picker = StartPicker("3/5/1997");
  const std::vector<unsigned long> icon = IconProperty(server_.Name(), picker);
  ASSERT_GE(icon.size(), 2u);
  ASSERT_EQ(icon.size(), 2 + icon[0] * icon[1]);
  const unsigned long width = icon[0];
  auto alpha = [&](unsigned long x, unsigned long y) { return icon[2 + y * width + x] >> 24; };
  EXPECT_EQ(alpha(0, 0), 0u) << "the margin is painted";
  EXPECT_EQ(alpha(width / 2, icon[1] / 2), 0xFFu);
  int partial = 0;
  for (std::size_t i = 2; i < icon.size(); ++i)
    partial += (icon[i] >> 24) != 0 && (icon[i] >> 24) != 0xFF;
  EXPECT_EQ(partial, 0);
  server_.Run("xdotool windowfocus --sync " + picker + " key --clearmodifiers alt+c");
  EXPECT_EQ(picker_.ReadLine(), "3/5/1997");
}

}  // namespace
}  // namespace vespra::test
