// A hostile X client and a hostile X server against a running dialog: its window destroyed by
// another client, a flood of exposures, exposures while the dialog cannot answer, and a server
// that accepts the connection and never answers. The host gets its call back with the buffer
// untouched and the reason on standard error, and the next call works.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "XWire.h"
#include "tests/support/CalendHarness.h"
#include "tests/support/XServer.h"

// Xlib last: its macros (None, Bool ...) would clash with names above.
#include "tests/support/XClient.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vespra::test {
namespace {

// The environment of a call on the X11 backend of `display`.
TChildOptions OnX11(const std::string& display) {
  TChildOptions o = Headless("");
  o.Env["VESPRA_BACKEND"] = std::nullopt;
  o.Env["VESPRA_INPUT"] = std::nullopt;
  o.Env["DISPLAY"] = display;
  o.Limit = std::chrono::seconds(60);
  return o;
}

std::string CommandPath() { return std::string(VESPRA_BINARY_DIR) + "/cli/vespra"; }

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Another client's connection to the test's server, for doing to the dialog what such a client can.
class THostileClient {
 public:
  explicit THostileClient(const std::string& server) : D_(XOpenDisplay(server.c_str())) {}
  ~THostileClient() {
    if (D_) XCloseDisplay(D_);
  }
  bool Connected() const { return D_ != nullptr; }

  void Destroy(Window w) {
    XDestroyWindow(D_, w);
    XSync(D_, False);
  }
  // Puts the window into one of its own and destroys that: the dialog's window goes with it.
  void AdoptAndDestroy(Window w) {
    const Window trap = XCreateSimpleWindow(D_, DefaultRootWindow(D_), 0, 0, 400, 400, 0, 0, 0);
    XReparentWindow(D_, w, trap, 0, 0);
    XSync(D_, False);
    XDestroyWindow(D_, trap);
    XSync(D_, False);
  }
  // Synthetic exposures, sent to the window's owner whatever it selected.
  void FloodExposures(Window w, int count) {
    for (int i = 0; i < count; ++i) {
      XEvent e{};
      e.xexpose.type = Expose;
      e.xexpose.window = w;
      e.xexpose.width = 191;
      e.xexpose.height = 160;
      XSendEvent(D_, w, False, NoEventMask, &e);
    }
    XSync(D_, False);
  }
  // What a window manager sends for its close button.
  void RequestClose(Window w) { SendDeleteWindow(D_, w); }
  // Covers the window with one of its own for a moment, so that the server must repaint it.
  void CoverAndUncover(Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(D_, w, &a);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(D_, w, DefaultRootWindow(D_), 0, 0, &x, &y, &child);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.background_pixel = 0xFF00FF;
    const Window cover = XCreateWindow(D_, DefaultRootWindow(D_), x, y, unsigned(a.width),
                                       unsigned(a.height), 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &attrs);
    XMapRaised(D_, cover);
    XSync(D_, False);
    XDestroyWindow(D_, cover);
    XSync(D_, False);
  }
  // The window's pixels as the server holds them now.
  std::vector<unsigned long> Pixels(Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(D_, w, &a);
    std::vector<unsigned long> pixels;
    if (XImage* img =
            XGetImage(D_, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap)) {
      for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) pixels.push_back(XGetPixel(img, x, y));
      XDestroyImage(img);
    }
    return pixels;
  }

 private:
  Display* D_;
};

class XClientFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("Xvfb") || !HaveProgram("xdotool"))
      GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup.sh installs them)";
    ASSERT_TRUE(server_.Start()) << "Xvfb did not start";
  }
  Window DialogWindow() {
    const std::string id = server_.WaitForWindow("Vespra");
    return id.empty() ? 0 : Window(std::stoul(id));
  }
  void CloseWithAltC(Window w) {
    server_.Run("xdotool windowfocus --sync " + std::to_string(w) + " key --clearmodifiers alt+c");
  }

  TXvfb server_;
};

struct TDestroyCase {
  const char* Name;
  std::function<void(THostileClient&, Window)> Destroy;
};

class DialogDestroyedByAnotherClient : public XClientFaultTest,
                                       public ::testing::WithParamInterface<TDestroyCase> {};

TEST_P(DialogDestroyedByAnotherClient, EndsTheCallAndTheNextOneWorks) {
  TChild host({DriverPath(), EditionPath("VESPRAUS"), "text", "03/05/1997", "call", "0", "0",
               "call", "0", "0"},
              OnX11(server_.Name()));
  const Window first = DialogWindow();
  ASSERT_NE(first, 0u) << "the dialog never showed";
  THostileClient hostile(server_.Name());
  ASSERT_TRUE(hostile.Connected());
  GetParam().Destroy(hostile, first);
  const Window second = DialogWindow();
  ASSERT_NE(second, 0u) << "the second call showed no dialog";
  CloseWithAltC(second);
  const TChildResult r = host.Wait();
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  const auto calls = Lines(r, "call");
  ASSERT_EQ(calls.size(), 2u) << r.Out;
  EXPECT_EQ(calls[0]["result"], "same");
  EXPECT_EQ(calls[0]["intact"], "1") << "buffer now " << calls[0]["buffer"];
  EXPECT_EQ(calls[1]["buffer"], "3/5/97");
  EXPECT_EQ(Count(r.Err, "was destroyed by another program"), 1) << r.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DialogDestroyedByAnotherClient,
    ::testing::Values(TDestroyCase{"Directly", [](THostileClient& c, Window w) { c.Destroy(w); }},
                      TDestroyCase{"WithTheWindowItWasPutIn",
                                   [](THostileClient& c, Window w) { c.AdoptAndDestroy(w); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(XClientFaultTest, TheCommandSaysTheLostWindowAndExitsOne) {
  TChild command({CommandPath(), "--date", "03/05/1997"}, OnX11(server_.Name()));
  const Window w = DialogWindow();
  ASSERT_NE(w, 0u);
  THostileClient hostile(server_.Name());
  ASSERT_TRUE(hostile.Connected());
  hostile.Destroy(w);
  const TChildResult r = command.Wait();
  EXPECT_TRUE(r.ExitedWith(1)) << r.Describe();
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(Count(r.Err, "was destroyed by another program"), 1) << r.Err;
}

// 20,000 synthetic exposures cost the dialog nothing to answer: it sends the server nothing for
// them (each one used to send the whole picture again), so the close that follows is handled at
// once. The time it took is printed as a figure, not judged.
TEST_F(XClientFaultTest, AnExposeFloodSendsNothingAndTheCloseAfterItIsHandled) {
  TXProxy proxy(server_.Name());
  ASSERT_TRUE(proxy.Running());
  TChild command({CommandPath(), "--date", "03/05/1997"}, OnX11(proxy.Name()));
  const Window w = DialogWindow();
  ASSERT_NE(w, 0u);
  THostileClient hostile(server_.Name());
  ASSERT_TRUE(hostile.Connected());
  server_.Run(
      "xdotool sleep 0.2");  // the dialog settles: its focus and the picture that follows it
  const std::uint64_t before = proxy.ClientBytes();
  hostile.FloodExposures(w, 20000);
  const auto flooded = std::chrono::steady_clock::now();
  hostile.RequestClose(w);
  const TChildResult r = command.Wait();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - flooded);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  EXPECT_EQ(r.Out, "3/5/97\n");
  // What is left is the close: withdrawing and destroying the windows, a few hundred bytes.
  EXPECT_LT(proxy.ClientBytes() - before, 4096u);
  std::printf(
      "figure: the close after 20,000 exposures ended the command %lld ms after the flood was "
      "sent\n",
      static_cast<long long>(ms.count()));
}

// The picture is sent once: painted before the map and kept on the server, so a whole run (show,
// focus, close) sends about one picture's worth, where it used to send five.
TEST_F(XClientFaultTest, AWholeRunSendsThePictureOnce) {
  TXProxy proxy(server_.Name());
  ASSERT_TRUE(proxy.Running());
  TChild command({CommandPath(), "--date", "03/05/1997"}, OnX11(proxy.Name()));
  const Window w = DialogWindow();
  ASSERT_NE(w, 0u);
  CloseWithAltC(w);
  const TChildResult r = command.Wait();
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  const std::uint64_t picture = 191u * 160u * 4u;
  EXPECT_LT(proxy.ClientBytes(), picture * 3 / 2) << "bytes sent: " << proxy.ClientBytes();
  std::printf("figure: a whole run sent %llu bytes; the picture is %llu\n",
              static_cast<unsigned long long>(proxy.ClientBytes()),
              static_cast<unsigned long long>(picture));
}

// The server repaints an exposure from the picture it holds, even while the dialog's process
// cannot answer at all.
TEST_F(XClientFaultTest, AnExposedDialogIsRepaintedWithoutItsProcess) {
  TChild command({CommandPath(), "--date", "03/05/1997"}, OnX11(server_.Name()));
  const Window w = DialogWindow();
  ASSERT_NE(w, 0u);
  THostileClient other(server_.Name());
  ASSERT_TRUE(other.Connected());
  server_.Run("xdotool sleep 0.2");
  const std::vector<unsigned long> shown = other.Pixels(w);
  ASSERT_FALSE(shown.empty());
  kill(command.Pid(), SIGSTOP);
  other.CoverAndUncover(w);
  const std::vector<unsigned long> after = other.Pixels(w);
  kill(command.Pid(), SIGCONT);
  EXPECT_TRUE(after == shown) << "the exposed dialog was not repainted from its picture";
  CloseWithAltC(w);
  EXPECT_TRUE(command.Wait().ExitedWith(0));
}

// An 8-bit colour-map screen where another program holds every free colour: the call is refused
// as one that cannot show, with the reason, and the command says so with its status 3.
TEST(ColourMapScreen, WithNoRoomRefusesTheCall) {
  if (!HaveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  TXvfb server;
  ASSERT_TRUE(server.Start(8)) << "Xvfb did not start";
  Display* greedy = XOpenDisplay(server.Name().c_str());
  ASSERT_TRUE(greedy);
  unsigned long pixel = 0;
  while (XAllocColorCells(greedy, DefaultColormap(greedy, DefaultScreen(greedy)), False, nullptr, 0,
                          &pixel, 1)) {
  }
  XSync(greedy, False);
  const TChildResult r =
      Drive("VESPRAUS", {"text", "03/05/1997", "call", "0", "0"}, OnX11(server.Name()));
  const TChildResult command = RunChild({CommandPath()}, OnX11(server.Name()));
  XCloseDisplay(greedy);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  const auto calls = Lines(r, "call");
  ASSERT_EQ(calls.size(), 1u) << r.Out;
  EXPECT_EQ(calls[0]["result"], "same");
  EXPECT_EQ(calls[0]["intact"], "1");
  EXPECT_NE(r.Err.find("cannot show the date picker: the 8-bit PseudoColor screen of display " +
                       server.Name() + " has no room for the dialog's sixteen colours"),
            std::string::npos)
      << r.Err;
  EXPECT_TRUE(command.ExitedWith(3)) << command.Describe();
}

struct TSilentCase {
  const char* Name;
  TSocketKind Kind;
};

class SilentServer : public ::testing::TestWithParam<TSilentCase> {};

// A server that accepts and never answers: the call is refused within the set-up's bound (5 s)
// instead of waiting for ever. The child's limit only guards against the hang.
TEST_P(SilentServer, RefusesTheCallWithTheReason) {
  TSilentServer silent(GetParam().Kind);
  ASSERT_TRUE(silent.Running());
  const TChildResult r =
      Drive("VESPRAUS", {"text", "03/05/1997", "call", "0", "0"}, OnX11(silent.Name()));
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  const auto calls = Lines(r, "call");
  ASSERT_EQ(calls.size(), 1u) << r.Out;
  EXPECT_EQ(calls[0]["result"], "same");
  EXPECT_EQ(calls[0]["intact"], "1");
  EXPECT_NE(r.Err.find("cannot show the date picker: the X server of display " + silent.Name() +
                       " did not answer within 5 seconds"),
            std::string::npos)
      << r.Err;

  const TChildResult command = RunChild({CommandPath()}, OnX11(silent.Name()));
  EXPECT_TRUE(command.ExitedWith(3)) << command.Describe();
}

INSTANTIATE_TEST_SUITE_P(Table, SilentServer,
                         ::testing::Values(TSilentCase{"LocalSocket", TSocketKind::Local},
                                           TSilentCase{"Tcp", TSocketKind::Tcp}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vespra::test
