// The dialogs among other windows, on a private Xvfb, through the `vespra` command: what they tell
// a window manager, what openbox makes of it, and the icon it is given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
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

  // Starts the command (at the scale given, or at the screen's) and waits for its dialog; the
  // dialog's window id.
  std::string StartPicker(const std::string& date, const std::optional<std::string>& scale = std::nullopt) {
    EXPECT_TRUE(picker_.Start({std::string(VESPRA_BINARY_DIR) + "/cli/vespra", "--date", date},
                              {.Env = {{"DISPLAY", server_.Name()},
                                       {"VESPRA_BACKEND", ""},
                                       {"VESPRA_SCALE", scale},
                                       {"VESPRA_WIN_INI", settings_.string()}}}));
    return WaitFor("--name '^Vespra$'");
  }

  // The whole window, the window manager's frame included, from outside: xwininfo's client area
  // and the frame's extents on it.
  struct TOuter {
    int Left = 0, Top = 0, Width = 0, Height = 0, FrameTop = 0;
  };
  TOuter OuterOf(const std::string& window) {
    const std::string info = server_.Run("xwininfo -id " + window);
    std::smatch m;
    auto field = [&](const char* name) {
      return std::regex_search(info, m, std::regex(std::string(name) + ":\\s+(-?\\d+)")) ? std::stoi(m[1]) : -1;
    };
    int left = 0, right = 0, top = 0, bottom = 0;
    EXPECT_TRUE(Eventually([&] {
      const std::string extents = Property(window, "_NET_FRAME_EXTENTS");
      if (!std::regex_search(extents, m, std::regex("= (\\d+), (\\d+), (\\d+), (\\d+)"))) return false;
      left = std::stoi(m[1]), right = std::stoi(m[2]), top = std::stoi(m[3]), bottom = std::stoi(m[4]);
      return true;
    }));
    return {field("Absolute upper-left X") - left, field("Absolute upper-left Y") - top,
            field("Width") + left + right, field("Height") + top + bottom, top};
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

// The picker's whole window has its top-left corner at 200, 99 (scaled), and the about form's
// whole window is centred on the screen, under a window manager that frames them.
TEST_F(X11WindowManagerTest, UnderOpenboxTheFramesArePlacedAsTheirWholeWindows) {
  StartWindowManager();
  struct TCase {
    std::string Scale;
    int Left, Top, Width, Height;  // the picker's client area in device pixels, at 200, 99
  };
  const TCase cases[] = {{"1", 200, 99, 191, 160}, {"2", 400, 198, 382, 320}};
  for (const TCase& c : cases) {
    SCOPED_TRACE("scale " + c.Scale);
    const std::string picker = StartPicker("3/5/1997", c.Scale);
    EXPECT_TRUE(Eventually([&] {
      const TOuter o = OuterOf(picker);
      return o.Left == c.Left && o.Top == c.Top && o.FrameTop > 0;
    })) << server_.Run("xwininfo -id " + picker) << Property(picker, "_NET_FRAME_EXTENTS");
    const std::string info = server_.Run("xwininfo -id " + picker);
    EXPECT_NE(info.find("Width: " + std::to_string(c.Width)), std::string::npos) << info;
    EXPECT_NE(info.find("Height: " + std::to_string(c.Height)), std::string::npos) << info;

    server_.Run("xdotool mousemove --window " + picker + " " + std::to_string(c.Width * 150 / 191) + " " +
                std::to_string(c.Height * 148 / 160) + " click 1");
    const std::string about = WaitFor("--name '^About'");
    const TOuter o = OuterOf(about);
    // Centred to within the layout unit the centring works in.
    const int unit = std::stoi(c.Scale);
    EXPECT_NEAR(o.Left + o.Width / 2, 512, unit) << o.Left << " " << o.Width;
    EXPECT_NEAR(o.Top + o.Height / 2, 384, unit) << o.Top << " " << o.Height;
    server_.Run("xdotool windowfocus --sync " + about + " key Return");
    ASSERT_TRUE(Eventually(
        [&] { return server_.Run("xdotool search --onlyvisible --name '^About'").empty(); }));
    server_.Run("xdotool windowfocus --sync " + picker + " key --clearmodifiers alt+c");
    EXPECT_EQ(picker_.ReadLine(), "3/5/1997");
    picker_.Wait();
  }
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

// On a scaled screen the icon comes at 32 and at 32 x scale, the large one the small one's pixels
// made blocks, not blended.
TEST_F(X11WindowManagerTest, OnAScaledScreenTheIconComesLargeToo) {
  const std::string picker = StartPicker("3/5/1997", "2");
  const std::vector<unsigned long> icon = IconProperty(server_.Name(), picker);
  ASSERT_GE(icon.size(), 2u + 32 * 32 + 2);
  ASSERT_EQ(icon[0], 32u);
  ASSERT_EQ(icon[1], 32u);
  const std::size_t large = 2 + 32 * 32;
  ASSERT_EQ(icon[large], 64u);
  ASSERT_EQ(icon[large + 1], 64u);
  ASSERT_EQ(icon.size(), large + 2 + 64 * 64);
  int different = 0;
  for (unsigned long y = 0; y < 64; ++y)
    for (unsigned long x = 0; x < 64; ++x)
      different += icon[large + 2 + y * 64 + x] != icon[2 + (y / 2) * 32 + x / 2];
  EXPECT_EQ(different, 0);
  server_.Run("xdotool windowfocus --sync " + picker + " key --clearmodifiers alt+c");
  EXPECT_EQ(picker_.ReadLine(), "3/5/1997");
}

}  // namespace
}  // namespace vespra::test
