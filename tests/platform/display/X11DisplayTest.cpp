// The X11 backend on a private Xvfb: where windows appear, what they say to a window manager,
// the input that xdotool sends, the close request, the pixels on the server, the clipboard
// between two connections, and a server that goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <regex>
#include <thread>

#include "EventText.h"
#include "tests/support/DisplayEnv.h"
#include "tests/support/XServer.h"

// Xlib last: its macros (Expose, FocusIn, None ...) would clash with the seam's names.
#include "tests/support/XClient.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace vespra::test {
namespace {

using namespace display;

using test::HaveProgram;
using test::TChild;
using test::TChildOptions;
using test::TErrorOutput;
using test::TXvfb;

class X11DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server_.Start()) << "Xvfb did not start";
  }

  // A display of this process on the test's server; null, with the reason as a failure, when
  // it cannot be opened.
  std::unique_ptr<IDisplay> OpenInProcess() {
    TDisplayEnv env(server_.Name());
    std::string error;
    auto display = OpenDisplay(error);
    EXPECT_TRUE(display) << error;
    return display;
  }

  // Starts the probe on the server and waits until its window is on the screen.
  void StartProbe(std::vector<std::string> args = {}) {
    args.insert(args.begin(), WINDOW_PROBE);
    ASSERT_TRUE(probe_.Start(args, {.Env = {{"DISPLAY", server_.Name()}, {"VESPRA_BACKEND", ""}}}));
    ASSERT_TRUE(probe_.ReadUntil("shown")) << "the probe did not show its window";
  }

  // The X id of the probe's window, found by its title.
  std::string ProbeWindow(const std::string& title = "Vespra probe") {
    const std::string out = server_.Run("xdotool search --name '^" + title + "$'");
    return out.substr(0, out.find('\n'));
  }

  // Sends input with xdotool, then an End key as a marker, and returns the events up to the
  // marker without what varies between servers and xdotool versions: the modifier keys'
  // own events, pointer moves, exposures, focus changes, and the modifiers on a key's release
  // (xdotool may let go of them first).
  std::vector<std::string> SendAndCollect(const std::string& xdotoolArgs) {
    int status = -1;
    server_.Run("xdotool " + xdotoolArgs, &status);
    EXPECT_EQ(status, 0) << xdotoolArgs;
    server_.Run("xdotool key End");
    std::vector<std::string> seen;
    EXPECT_TRUE(probe_.ReadUntil("KeyUp w1 key=35", &seen)) << "the marker did not arrive";
    return WithoutNoise(seen);
  }

  static std::vector<std::string> WithoutNoise(const std::vector<std::string>& seen) {
    static const std::regex noise("^(MouseMove|Expose|Focus).*| key=(16|17|18|35)( |$)");
    static const std::regex releaseModifiers("^(KeyUp .*?)( \\+(shift|ctrl|alt))+$");
    std::vector<std::string> kept;
    for (const std::string& line : seen)
      if (!std::regex_search(line, noise)) kept.push_back(std::regex_replace(line, releaseModifiers, "$1"));
    return kept;
  }

  TXvfb server_;
  TChild probe_;
};

// Geometry as xwininfo reports it.
struct TGeometry {
  int X = -1, Y = -1, Width = -1, Height = -1;
};

TGeometry Geometry(const TXvfb& server, const std::string& window) {
  const std::string out = server.Run("xwininfo -id " + window);
  TGeometry g;
  std::smatch m;
  auto field = [&](const char* name, int& value) {
    if (std::regex_search(out, m, std::regex(std::string(name) + ":\\s+(-?\\d+)"))) value = std::stoi(m[1]);
  };
  field("Absolute upper-left X", g.X);
  field("Absolute upper-left Y", g.Y);
  field("Width", g.Width);
  field("Height", g.Height);
  return g;
}

// _NET_FRAME_EXTENTS as xprop reports it: left, right, top, bottom.
struct TExtents {
  int Left = -1, Right = -1, Top = -1, Bottom = -1;
};

TExtents FrameExtentsOf(const TXvfb& server, const std::string& window) {
  const std::string out = server.Run("xprop -id " + window + " _NET_FRAME_EXTENTS");
  TExtents e;
  std::smatch m;
  if (std::regex_search(out, m, std::regex("= (\\d+), (\\d+), (\\d+), (\\d+)")))
    e = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
  return e;
}

TEST_F(X11DisplayTest, ADialogAppearsAtItsPositionWithItsSizeAndItsHints) {
  StartProbe({"--x", "200", "--y", "99", "--width", "240", "--height", "180", "--modal", "--owner",
              "--title", "Vespra dialog \xE9"});
  const std::string window = ProbeWindow("Vespra dialog.*");
  ASSERT_FALSE(window.empty());
  const TGeometry g = Geometry(server_, window);
  EXPECT_EQ(g.X, 200);
  EXPECT_EQ(g.Y, 99);
  EXPECT_EQ(g.Width, 240);
  EXPECT_EQ(g.Height, 180);

  const std::string props = server_.Run("xprop -id " + window);
  for (const char* expected : {
           "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG",
           "_NET_WM_STATE(ATOM) = _NET_WM_STATE_MODAL",
           "WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW",
           "_NET_WM_NAME(UTF8_STRING) = \"Vespra dialog \xC3\xA9\"",  // code page 1252 é as UTF-8
           "program specified minimum size: 240 by 180",
           "program specified maximum size: 240 by 180",
           "user specified location: 200, 99",
           "_NET_WM_ICON(CARDINAL) = ",
           "WM_TRANSIENT_FOR(WINDOW): window id # 0x",
       })
    EXPECT_NE(props.find(expected), std::string::npos) << expected << "\n" << props;
}

TEST_F(X11DisplayTest, KeysArriveAsVirtualKeysAndCodePage1252Characters) {
  StartProbe();
  using V = std::vector<std::string>;
  struct TCase {
    const char* Args;
    V Events;
  };
  const TCase cases[] = {
      {"type --delay 30 'aB/'", V{"KeyDown w1 key=65", "Char w1 char=97", "KeyUp w1 key=65",
                                 "KeyDown w1 key=66 +shift", "Char w1 char=66 +shift", "KeyUp w1 key=66",
                                 "KeyDown w1 key=191", "Char w1 char=47", "KeyUp w1 key=191"}},
      {"key Tab", V{"KeyDown w1 key=9", "Char w1 char=9", "KeyUp w1 key=9"}},
      {"key shift+Tab", V{"KeyDown w1 key=9 +shift", "Char w1 char=9 +shift", "KeyUp w1 key=9"}},
      {"key Return Escape BackSpace",
       V{"KeyDown w1 key=13", "Char w1 char=13", "KeyUp w1 key=13", "KeyDown w1 key=27", "Char w1 char=27",
         "KeyUp w1 key=27", "KeyDown w1 key=8", "Char w1 char=8", "KeyUp w1 key=8"}},
      {"key plus minus", V{"KeyDown w1 key=187 +shift", "Char w1 char=43 +shift", "KeyUp w1 key=187",
                           "KeyDown w1 key=189", "Char w1 char=45", "KeyUp w1 key=189"}},
      {"key Prior ctrl+Home", V{"KeyDown w1 key=33", "KeyUp w1 key=33", "KeyDown w1 key=36 +ctrl",
                                "KeyUp w1 key=36"}},
      {"key alt+c ctrl+c", V{"KeyDown w1 key=67 +alt", "Char w1 char=99 +alt", "KeyUp w1 key=67",
                             "KeyDown w1 key=67 +ctrl", "Char w1 char=3 +ctrl", "KeyUp w1 key=67"}},
      {"key alt+F4", V{"KeyDown w1 key=115 +alt", "KeyUp w1 key=115"}},
      {"key KP_Add", V{"KeyDown w1 key=107", "Char w1 char=43", "KeyUp w1 key=107"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(SendAndCollect(c.Args), c.Events) << c.Args;
}

// Puts keys on spare keycodes of the server's keyboard, as a national layout would have them:
// each key its keysyms, the first without Shift and the second (if any) with it. (xdotool can
// type a character the keyboard lacks by remapping a key for a moment, but a client that reads
// the key after the remapping has been undone sees nothing: that is a race of the trick, not of
// ours.)
void AddKeys(const std::string& server, std::initializer_list<std::vector<KeySym>> keys) {
  Display* d = XOpenDisplay(server.c_str());
  ASSERT_TRUE(d);
  int minCode = 0, maxCode = 0, perCode = 0;
  XDisplayKeycodes(d, &minCode, &maxCode);
  KeySym* map = XGetKeyboardMapping(d, KeyCode(minCode), maxCode - minCode + 1, &perCode);
  auto next = keys.begin();
  for (int code = maxCode; code >= minCode && next != keys.end(); --code) {
    const KeySym* row = map + std::size_t(code - minCode) * perCode;
    if (std::all_of(row, row + perCode, [](KeySym k) { return k == NoSymbol; })) {
      std::vector<KeySym> syms = *next++;
      XChangeKeyboardMapping(d, code, int(syms.size()), syms.data(), 1);
    }
  }
  XFree(map);
  XSync(d, False);
  XCloseDisplay(d);
  EXPECT_EQ(next, keys.end()) << "not enough spare keys";
}

TEST_F(X11DisplayTest, NationalLettersArriveInCodePage1252) {
  AddKeys(server_.Name(), {{XK_eacute}, {XK_EuroSign}, {XK_ccedilla}});
  StartProbe();
  EXPECT_EQ(SendAndCollect("key eacute EuroSign ccedilla"),
            (std::vector<std::string>{"KeyDown w1 key=0", "Char w1 char=233", "KeyUp w1 key=0", "KeyDown w1 key=0",
                                      "Char w1 char=128", "KeyUp w1 key=0", "KeyDown w1 key=0", "Char w1 char=231",
                                      "KeyUp w1 key=0"}));
}

// One table of chords, typed on both backends: through the headless script, and with xdotool on
// X11 with a US keyboard (and a few national keys beside it). Each gives the same virtual key,
// modifiers and character, as the US keyboard's shift level and the platform's control
// characters say.
TEST_F(X11DisplayTest, EveryChordTypesTheSameOnBothBackends) {
  using V = std::vector<std::string>;
  struct TCase {
    const char* Chord;
    V Events;
  };
  const TCase cases[] = {
      {"shift+equal", V{"KeyDown w1 key=187 +shift", "Char w1 char=43 +shift", "KeyUp w1 key=187"}},
      {"shift+minus", V{"KeyDown w1 key=189 +shift", "Char w1 char=95 +shift", "KeyUp w1 key=189"}},
      {"exclam", V{"KeyDown w1 key=49 +shift", "Char w1 char=33 +shift", "KeyUp w1 key=49"}},
      {"shift+1", V{"KeyDown w1 key=49 +shift", "Char w1 char=33 +shift", "KeyUp w1 key=49"}},
      {"equal", V{"KeyDown w1 key=187", "Char w1 char=61", "KeyUp w1 key=187"}},
      {"plus", V{"KeyDown w1 key=187 +shift", "Char w1 char=43 +shift", "KeyUp w1 key=187"}},
      {"at", V{"KeyDown w1 key=50 +shift", "Char w1 char=64 +shift", "KeyUp w1 key=50"}},
      {"asciitilde", V{"KeyDown w1 key=192 +shift", "Char w1 char=126 +shift", "KeyUp w1 key=192"}},
      {"bar", V{"KeyDown w1 key=220 +shift", "Char w1 char=124 +shift", "KeyUp w1 key=220"}},
      {"quotedbl", V{"KeyDown w1 key=222 +shift", "Char w1 char=34 +shift", "KeyUp w1 key=222"}},
      {"colon", V{"KeyDown w1 key=186 +shift", "Char w1 char=58 +shift", "KeyUp w1 key=186"}},
      {"less", V{"KeyDown w1 key=188 +shift", "Char w1 char=60 +shift", "KeyUp w1 key=188"}},
      {"shift+slash", V{"KeyDown w1 key=191 +shift", "Char w1 char=63 +shift", "KeyUp w1 key=191"}},
      {"braceright", V{"KeyDown w1 key=221 +shift", "Char w1 char=125 +shift", "KeyUp w1 key=221"}},
      {"apostrophe", V{"KeyDown w1 key=222", "Char w1 char=39", "KeyUp w1 key=222"}},
      {"ctrl+m", V{"KeyDown w1 key=77 +ctrl", "Char w1 char=13 +ctrl", "KeyUp w1 key=77"}},
      {"ctrl+h", V{"KeyDown w1 key=72 +ctrl", "Char w1 char=8 +ctrl", "KeyUp w1 key=72"}},
      {"ctrl+shift+a", V{"KeyDown w1 key=65 +shift +ctrl", "Char w1 char=1 +shift +ctrl", "KeyUp w1 key=65"}},
      {"ctrl+bracketleft", V{"KeyDown w1 key=219 +ctrl", "Char w1 char=27 +ctrl", "KeyUp w1 key=219"}},
      {"ctrl+asciicircum",
       V{"KeyDown w1 key=54 +shift +ctrl", "Char w1 char=30 +shift +ctrl", "KeyUp w1 key=54"}},
      {"ctrl+underscore",
       V{"KeyDown w1 key=189 +shift +ctrl", "Char w1 char=31 +shift +ctrl", "KeyUp w1 key=189"}},
      {"ctrl+Return", V{"KeyDown w1 key=13 +ctrl", "Char w1 char=10 +ctrl", "KeyUp w1 key=13"}},
      {"ctrl+BackSpace", V{"KeyDown w1 key=8 +ctrl", "Char w1 char=127 +ctrl", "KeyUp w1 key=8"}},
      {"ctrl+space", V{"KeyDown w1 key=32 +ctrl", "Char w1 char=32 +ctrl", "KeyUp w1 key=32"}},
      {"ctrl+1", V{"KeyDown w1 key=49 +ctrl", "KeyUp w1 key=49"}},
      {"ctrl+alt+a", V{"KeyDown w1 key=65 +ctrl +alt", "KeyUp w1 key=65"}},
      {"alt+exclam", V{"KeyDown w1 key=49 +shift +alt", "Char w1 char=33 +shift +alt", "KeyUp w1 key=49"}},
      {"eacute", V{"KeyDown w1 key=0", "Char w1 char=233", "KeyUp w1 key=0"}},
      {"Eacute", V{"KeyDown w1 key=0 +shift", "Char w1 char=201 +shift", "KeyUp w1 key=0"}},
      {"shift+ydiaeresis", V{"KeyDown w1 key=0 +shift", "Char w1 char=159 +shift", "KeyUp w1 key=0"}},
      {"EuroSign", V{"KeyDown w1 key=0", "Char w1 char=128", "KeyUp w1 key=0"}},
      {"sterling", V{"KeyDown w1 key=0", "Char w1 char=163", "KeyUp w1 key=0"}},
      {"U2039", V{"KeyDown w1 key=0", "Char w1 char=139", "KeyUp w1 key=0"}},
  };

  // Headless: the whole table as one script.
  std::string script;
  for (const TCase& c : cases) script += std::string("key ") + c.Chord + "\n";
  TChild headless({WINDOW_PROBE}, {.Env = {{"VESPRA_BACKEND", "headless"}, {"VESPRA_INPUT", script}}});
  const TChildResult ran = headless.Wait();
  ASSERT_TRUE(ran.ExitedWith(0)) << ran.Describe();
  std::vector<std::string> lines = ran.Lines();
  const auto from = std::find(lines.begin(), lines.end(), "shown");
  const auto to = std::find(lines.begin(), lines.end(), "quit alive=1");
  ASSERT_TRUE(from != lines.end() && to != lines.end()) << ran.Out;
  V expected;
  for (const TCase& c : cases) expected.insert(expected.end(), c.Events.begin(), c.Events.end());
  EXPECT_EQ(WithoutNoise(V(from + 1, to)), expected);

  // X11: a US keyboard, whatever the server started with, and national keys on spare keycodes.
  if (!HaveProgram("setxkbmap")) GTEST_SKIP() << "setxkbmap is not installed (scripts/setup.sh installs it)";
  int status = -1;
  server_.Run("setxkbmap -layout us", &status);
  ASSERT_EQ(status, 0) << "setxkbmap failed";
  AddKeys(server_.Name(), {{XK_eacute, XK_Eacute}, {XK_ydiaeresis, XK_Ydiaeresis}, {XK_EuroSign}, {XK_sterling},
                           {0x1002039}});
  StartProbe();
  std::string chords;
  for (const TCase& c : cases) chords += std::string(" ") + c.Chord;
  EXPECT_EQ(SendAndCollect("key" + chords), expected);
}

TEST_F(X11DisplayTest, ClicksArriveInClientCoordinatesWithDoubleClicks) {
  StartProbe();
  const std::string w = ProbeWindow();
  using V = std::vector<std::string>;
  EXPECT_EQ(SendAndCollect("mousemove --window " + w + " 10 20 click 1"),
            (V{"MouseDown w1 10,20", "MouseUp w1 10,20"}));
  EXPECT_EQ(SendAndCollect("mousemove --window " + w + " 30 40 click 3"),
            (V{"MouseDown w1 right 30,40", "MouseUp w1 right 30,40"}));
  EXPECT_EQ(SendAndCollect("mousemove --window " + w + " 50 60 click --repeat 2 --delay 60 1"),
            (V{"MouseDown w1 50,60", "MouseUp w1 50,60", "MouseDown w1 50,60 double", "MouseUp w1 50,60"}));
  // A press far from the last one starts afresh, however soon it comes.
  EXPECT_EQ(SendAndCollect("mousemove --window " + w + " 5 5 click 1 mousemove --window " + w + " 100 100 click 1"),
            (V{"MouseDown w1 5,5", "MouseUp w1 5,5", "MouseDown w1 100,100", "MouseUp w1 100,100"}));
}

// What a window manager sends for its close button or Alt+F4, from a connection of its own.
void RequestCloseFromOutside(const std::string& server, const std::string& window) {
  Display* d = XOpenDisplay(server.c_str());
  ASSERT_TRUE(d);
  SendDeleteWindow(d, Window(std::stoul(window)));
  XCloseDisplay(d);
}

TEST_F(X11DisplayTest, TheWindowManagersDeleteRequestArrivesAsClose) {
  StartProbe({"--exit-on-close"});
  RequestCloseFromOutside(server_.Name(), ProbeWindow());
  EXPECT_TRUE(probe_.ReadUntil("Close w1"));
  EXPECT_TRUE(probe_.Wait().ExitedWith(0));
}

TEST_F(X11DisplayTest, UnderAWindowManagerAltF4ClosesAndThePlaceIsKept) {
  if (!HaveProgram("openbox")) GTEST_SKIP() << "openbox is not installed";
  TChild wm;
  ASSERT_TRUE(wm.Start({"openbox", "--sm-disable"},
                       {.Env = {{"DISPLAY", server_.Name()}}, .Errors = TErrorOutput::Discard}));
  // Openbox announces itself on the root window once it manages the screen.
  for (int i = 0; i < 500 && server_.Run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos; ++i)
    usleep(20000);
  StartProbe({"--exit-on-close", "--modal"});
  const std::string window = ProbeWindow();
  // The window manager's frame has its top-left corner where the dialog asked to be.
  const TGeometry g = Geometry(server_, window);
  const TExtents frame = FrameExtentsOf(server_, window);
  EXPECT_GT(frame.Top, 0);
  EXPECT_EQ(g.X - frame.Left, 200);
  EXPECT_EQ(g.Y - frame.Top, 99);
  EXPECT_EQ(g.Width, 240);
  EXPECT_EQ(g.Height, 180);
  // The window took the focus when shown; once the window manager counts it as its active
  // client, Alt+F4 is the window manager's to turn into a close request. On a loaded machine
  // the manager may be a moment behind, so the key is pressed again until the request comes.
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", std::stoul(window));
  for (int i = 0; i < 500 && server_.Run("xprop -root _NET_ACTIVE_WINDOW").find(hex) == std::string::npos; ++i)
    usleep(20000);
  std::vector<std::string> seen;
  bool closed = false;
  for (int attempt = 0; attempt < 5 && !closed; ++attempt) {
    server_.Run("xdotool key alt+F4");
    closed = probe_.ReadUntil("Close w1", &seen, std::chrono::milliseconds(2000));
  }
  EXPECT_TRUE(closed) << ::testing::PrintToString(seen);
  EXPECT_TRUE(probe_.Wait().ExitedWith(0));
}

// The frame a window manager puts round a dialog is known before the dialog is shown, and the
// client origin is where the client area is on the screen, frame or no frame.
TEST_F(X11DisplayTest, FrameExtentsBeforeTheMapAndTheClientOrigin) {
  TDisplayEnv env(server_.Name());
  for (const bool managed : {false, true}) {
    SCOPED_TRACE(managed ? "openbox" : "no window manager");
    TChild wm;
    if (managed) {
      if (!HaveProgram("openbox")) GTEST_SKIP() << "openbox is not installed";
      ASSERT_TRUE(wm.Start({"openbox", "--sm-disable"},
                           {.Env = {{"DISPLAY", server_.Name()}}, .Errors = TErrorOutput::Discard}));
      for (int i = 0; i < 500 && server_.Run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos; ++i)
        usleep(20000);
    }
    const std::string title = managed ? "Vespra framed" : "Vespra unframed";
    TWindowSpec window;
    window.Bounds = gfx::TRect::Sized(200, 99, 120, 90);
    window.Title = title;
    std::string error;
    // Openbox announces itself a moment before it reads client messages; until then a request
    // goes unanswered, so a throwaway window asks first.
    for (int i = 0; managed && i < 20; ++i) {
      auto early = OpenDisplay(error);
      ASSERT_TRUE(early) << error;
      if (early->FrameExtents(early->OpenWindow(window)).Top > 0) break;
    }
    auto display = OpenDisplay(error);
    ASSERT_TRUE(display) << error;
    const TWindowId w = display->OpenWindow(window);
    const TFrameExtents frame = display->FrameExtents(w);
    EXPECT_EQ(frame.Top > 0, managed);
    display->Show(w);
    display->Sync();
    const std::string id = server_.Run("xdotool search --name '^" + title + "$'");
    const TExtents told = managed ? FrameExtentsOf(server_, id) : TExtents{0, 0, 0, 0};
    // The left, top and right edges place a dialog; openbox's guess of the bottom edge before the
    // map sometimes still counts the resize handle it then leaves off a fixed-size window.
    EXPECT_EQ((std::array{frame.Left, frame.Top, frame.Right}), (std::array{told.Left, told.Top, told.Right}));
    // The frame's corner where the bounds asked, and the client area inside it.
    const gfx::TPoint inside{200 + frame.Left, 99 + frame.Top};
    gfx::TPoint origin;
    for (int i = 0; i < 250 && (origin = display->ClientOrigin(w)) != inside; ++i) usleep(20000);
    EXPECT_EQ(origin, inside);
    const TGeometry g = Geometry(server_, id);
    EXPECT_EQ((gfx::TPoint{g.X, g.Y}), origin);
    // A popup has no frame.
    TWindowSpec popup;
    popup.Kind = TWindowKind::Popup;
    popup.Bounds = gfx::TRect::Sized(10, 20, 30, 10);
    EXPECT_EQ(display->FrameExtents(display->OpenWindow(popup)), TFrameExtents{});
  }
}

TEST_F(X11DisplayTest, ThePixelsOnTheServerAreTheFramebuffer) {
  StartProbe({"--width", "173", "--height", "91"});
  Display* d = XOpenDisplay(server_.Name().c_str());
  ASSERT_TRUE(d);
  const Window w = Window(std::stoul(ProbeWindow()));
  XImage* img = XGetImage(d, w, 0, 0, 173, 91, AllPlanes, ZPixmap);
  ASSERT_TRUE(img);
  const gfx::TFramebuffer expected = ProbePicture(173, 91);
  int wrong = 0;
  for (int y = 0; y < 91; ++y)
    for (int x = 0; x < 173; ++x)
      if ((XGetPixel(img, x, y) & 0xFFFFFF) != expected.Pixel(x, y)) ++wrong;
  EXPECT_EQ(wrong, 0);
  XDestroyImage(img);
  XCloseDisplay(d);
}

// The pixels of a window that differ from `expected` (24-bit screen).
int WrongPixels(const std::string& server, Window w, const gfx::TFramebuffer& expected) {
  Display* d = XOpenDisplay(server.c_str());
  if (!d) return -1;
  XImage* img = XGetImage(d, w, 0, 0, unsigned(expected.Width()), unsigned(expected.Height()), AllPlanes, ZPixmap);
  int wrong = img ? 0 : -1;
  for (int y = 0; img && y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      if ((XGetPixel(img, x, y) & 0xFFFFFF) != expected.Pixel(x, y)) ++wrong;
  if (img) XDestroyImage(img);
  XCloseDisplay(d);
  return wrong;
}

// The server's copy of a picture follows every change: one painted over in place before its
// window was shown (its record was not made yet), and a small change after that.
TEST_F(X11DisplayTest, ThePictureOnTheServerFollowsEveryChange) {
  auto display = OpenInProcess();
  ASSERT_TRUE(display);
  TWindowSpec window;
  window.Bounds = gfx::TRect::Sized(40, 30, 64, 48);
  window.Title = "Vespra changes";
  const TWindowId w = display->OpenWindow(window);
  gfx::TFramebuffer picture(64, 48, gfx::Rgb(10, 20, 30));
  display->Present(w, picture);
  picture = ProbePicture(64, 48);
  display->Present(w, picture);
  display->Show(w);
  display->Sync();
  const Window xid = Window(std::stoul(ProbeWindow("Vespra changes")));
  EXPECT_EQ(WrongPixels(server_.Name(), xid, picture), 0) << "painted over before the map";

  picture.SetPixel(63, 47, gfx::Rgb(1, 2, 3));
  picture.SetPixel(17, 5, gfx::Rgb(4, 5, 6));
  display->Present(w, picture);
  display->Sync();
  EXPECT_EQ(WrongPixels(server_.Name(), xid, picture), 0) << "two pixels changed after the map";
}

TEST_F(X11DisplayTest, TheIconIsOpaqueUnlessItsPixelsCarryOpacity) {
  auto display = OpenInProcess();
  ASSERT_TRUE(display);
  struct TCase {
    const char* Title;
    std::uint32_t Inside, Outside;
    unsigned long WantInside, WantOutside;
  };
  const TCase cases[] = {
      {"Vespra opaque", 0x000080, 0xC0C0C0, 0xFF000080, 0xFFC0C0C0},
      {"Vespra cut out", 0xFF000080, 0x00C0C0C0, 0xFF000080, 0x00C0C0C0},
  };
  for (const TCase& c : cases) {
    gfx::TFramebuffer icon(2, 1);
    icon.Data()[0] = c.Inside;
    icon.Data()[1] = c.Outside;
    TWindowSpec window;
    window.Bounds = gfx::TRect::Sized(0, 0, 20, 20);
    window.Title = c.Title;
    window.Icon = &icon;
    display->Show(display->OpenWindow(window));
    display->Sync();
    const std::string id = server_.Run(std::string("xdotool search --name '^") + c.Title + "$'");
    EXPECT_EQ(IconProperty(server_.Name(), id.substr(0, id.find('\n'))),
              (std::vector<unsigned long>{2, 1, c.WantInside, c.WantOutside}))
        << c.Title;
  }
}

// Collects events until a KeyDown arrives; its window.
TWindowId WindowOfNextKey(IDisplay& display) {
  TEvent e;
  while (display.WaitEvent(e) == TWaitResult::Event)
    if (e.Type == TEventType::KeyDown && e.Key == vk::Escape) return e.Window;
  return 0;
}

TEST_F(X11DisplayTest, KeysGoToTheActivatedDialogAndNeverToAHint) {
  auto display = OpenInProcess();
  ASSERT_TRUE(display);
  TWindowSpec window;
  window.Bounds = gfx::TRect::Sized(200, 99, 100, 80);
  window.Title = "Vespra first";
  const TWindowId first = display->OpenWindow(window);
  window.Bounds = gfx::TRect::Sized(400, 300, 100, 80);
  window.Title = "Vespra second";
  window.Owner = first;
  window.Modal = true;
  const TWindowId second = display->OpenWindow(window);
  TWindowSpec hintSpec;
  hintSpec.Kind = TWindowKind::Popup;
  hintSpec.Bounds = gfx::TRect::Sized(210, 110, 40, 16);
  const TWindowId hint = display->OpenWindow(hintSpec);
  const gfx::TFramebuffer hintPicture = ProbePicture(40, 16);
  display->Present(hint, hintPicture);

  display->Show(first);
  display->Show(second);
  display->Show(hint);
  display->Sync();
  server_.Run("xdotool key Escape");
  EXPECT_EQ(WindowOfNextKey(*display), second);
  display->Activate(first);
  display->Sync();
  server_.Run("xdotool key Escape");
  EXPECT_EQ(WindowOfNextKey(*display), first);

  // The hint is a popup the window manager never sees, on the screen where it was asked for.
  const std::string tree = server_.Run("xwininfo -root -tree");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(tree, m, std::regex("(0x[0-9a-f]+) [^\\n]*40x16\\+210\\+110"))) << tree;
  const std::string info = server_.Run("xwininfo -id " + m[1].str());
  EXPECT_NE(info.find("Override Redirect State: yes"), std::string::npos) << info;
  EXPECT_NE(info.find("Map State: IsViewable"), std::string::npos) << info;
}

TEST_F(X11DisplayTest, TimersRepeatUntilKilled) {
  auto display = OpenInProcess();
  ASSERT_TRUE(display);
  TWindowSpec window;
  window.Bounds = gfx::TRect::Sized(0, 0, 10, 10);
  const TWindowId w = display->OpenWindow(window);
  display->SetTimer(w, 5, 10);
  int fired = 0;
  TEvent e;
  while (fired < 3 && display->WaitEvent(e) == TWaitResult::Event)
    if (e.Type == TEventType::Timer && e.TimerId == 5 && e.Window == w) ++fired;
  EXPECT_EQ(fired, 3);
  display->KillTimer(w, 5);
  display->DestroyWindow(w);
}

TEST_F(X11DisplayTest, TheClipboardPassesTextBetweenConnections) {
  TDisplayEnv env(server_.Name());
  std::string error;
  auto owner = OpenDisplay(error);
  auto reader = OpenDisplay(error);
  ASSERT_TRUE(owner && reader) << error;
  EXPECT_FALSE(reader->ClipboardText());  // nobody holds it yet

  // The owner answers requests from its own event loop, here on a thread of its own; a timer
  // lets that loop look at the stop flag.
  TWindowSpec window;
  window.Bounds = gfx::TRect::Sized(0, 0, 10, 10);
  const TWindowId w = owner->OpenWindow(window);
  owner->SetClipboardText("25 d\xE9" "c. 1997 \x80");
  EXPECT_EQ(owner->ClipboardText(), "25 d\xE9" "c. 1997 \x80");
  owner->SetTimer(w, 1, 10);
  std::atomic<bool> stop = false;
  std::thread loop([&] {
    TEvent e;
    while (!stop && owner->WaitEvent(e) == TWaitResult::Event) {
    }
  });
  EXPECT_EQ(reader->ClipboardText(), "25 d\xE9" "c. 1997 \x80");
  // Once another client takes it, the first one reads it back from there.
  reader->SetClipboardText("12/25/97");
  stop = true;
  loop.join();
  std::atomic<bool> stop2 = false;
  std::thread loop2([&] {
    TEvent e;
    reader->SetTimer(reader->OpenWindow(window), 1, 10);
    while (!stop2 && reader->WaitEvent(e) == TWaitResult::Event) {
    }
  });
  EXPECT_EQ(owner->ClipboardText(), "12/25/97");
  stop2 = true;
  loop2.join();
}

TEST_F(X11DisplayTest, AServerThatGoesAwayEndsTheRunButNotTheProgram) {
  TDisplayEnv env(server_.Name());
  std::string error;
  auto display = OpenDisplay(error);
  ASSERT_TRUE(display) << error;
  TWindowSpec window;
  window.Bounds = gfx::TRect::Sized(200, 99, 50, 40);
  const TWindowId w = display->OpenWindow(window);
  const gfx::TFramebuffer picture = ProbePicture(50, 40);
  display->Present(w, picture);
  display->Show(w);
  display->Sync();
  ASSERT_TRUE(display->Alive());

  server_.Stop();
  TEvent e;
  ::testing::internal::CaptureStderr();
  while (display->WaitEvent(e) == TWaitResult::Event) {
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vespra: the connection to display " + server_.Name() + " was lost\n");
  EXPECT_FALSE(display->Alive());
  // Every later call on the dead connection is harmless.
  EXPECT_EQ(display->WaitEvent(e), TWaitResult::Quit);
  display->Present(w, picture);
  display->SetTitle(w, "gone");
  display->SetBounds(w, gfx::TRect::Sized(0, 0, 5, 5));
  display->Show(w);
  display->Activate(w);
  display->Hide(w);
  display->SetTimer(w, 1, 10);
  display->SetClipboardText("x");
  EXPECT_EQ(display->ClipboardText(), "x");
  display->Sync();
  EXPECT_EQ(display->OpenWindow(window), 0u);
  display->DestroyWindow(w);
  display.reset();

  // A later call finds a new server.
  TXvfb next;
  ASSERT_TRUE(next.Start());
  env.Set(next.Name());
  auto again = OpenDisplay(error);
  ASSERT_TRUE(again) << error;
  EXPECT_TRUE(again->Alive());
  EXPECT_NE(again->OpenWindow(window), 0u);
}

TEST_F(X11DisplayTest, TheProbeOutlivesItsServerAndCannotReopenIt) {
  StartProbe();
  server_.Stop();
  EXPECT_TRUE(probe_.ReadUntil("quit alive=0"));
  EXPECT_EQ(probe_.ReadLine(), "reopen: cannot open display " + server_.Name());
  EXPECT_TRUE(probe_.Wait().ExitedWith(0));
}

// Xlib's error handlers are global: the host's own connection must keep the handler it set.
int gHostErrors = 0;
int HostErrorHandler(Display*, XErrorEvent*) {
  ++gHostErrors;
  return 0;
}

TEST_F(X11DisplayTest, TheHostsErrorHandlerStillSeesTheHostsErrors) {
  Display* host = XOpenDisplay(server_.Name().c_str());
  ASSERT_TRUE(host);
  XErrorHandler before = XSetErrorHandler(HostErrorHandler);
  {
    TDisplayEnv env(server_.Name());
    std::string error;
    auto display = OpenDisplay(error);
    ASSERT_TRUE(display) << error;
    gHostErrors = 0;
    XMapWindow(host, Window(0x1fffff));  // no such window
    XSync(host, False);
    EXPECT_EQ(gHostErrors, 1);
  }
  // With our connection closed, the host's handler is the one installed again.
  EXPECT_EQ(XSetErrorHandler(before), HostErrorHandler);
  XCloseDisplay(host);
}

TEST(X11DisplayOpenTest, ARefusedConnectionIsAOneLineReason) {
  TDisplayEnv env(":59999");
  std::string error;
  EXPECT_FALSE(OpenDisplay(error));
  EXPECT_EQ(error, "cannot open display :59999");
}

// The same probe on the headless backend, its input from a script.
TEST(WindowProbeTest, RunsHeadlessFromAScript) {
  TChild probe;
  ASSERT_TRUE(probe.Start({WINDOW_PROBE, "--timer", "100"},
                          {.Env = {{"VESPRA_BACKEND", "headless"},
                                   {"VESPRA_INPUT", "key alt+c; click 3 4; wait 250; close"}}}));
  std::vector<std::string> lines;
  while (auto line = probe.ReadLine()) lines.push_back(*line);
  EXPECT_EQ(lines, (std::vector<std::string>{"shown", "Expose w1", "FocusIn w1", "KeyDown w1 key=67 +alt",
                                             "Char w1 char=99 +alt", "KeyUp w1 key=67 +alt", "MouseMove w1 3,4",
                                             "MouseDown w1 3,4", "MouseUp w1 3,4", "Timer w1 id=1",
                                             "Timer w1 id=1", "Close w1", "quit alive=1", "reopen: ok"}));
  EXPECT_TRUE(probe.Wait().ExitedWith(0));
}

}  // namespace
}  // namespace vespra::test
