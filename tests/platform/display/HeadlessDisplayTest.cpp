// The headless display: the events each script step makes, active windows, virtual time and
// timers, pictures written to files, and the end of the script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gfx/Palette.h"
#include "platform/gfx/Png.h"
#include "EventText.h"

namespace vespra::test {
namespace {

using namespace display;

// Runs a headless display through scripts and compares the events it hands out, turned into text,
// with expected lists. The fixture leaves one dialog, w1, shown and focused with its queue
// drained. Run adds steps, and Drain then calls WaitEvent until Quit, which is what carries the
// steps out. Focus, timers, queued events and the virtual clock carry over from one Run to the
// next within a test, so the order of calls matters. Other tests read the pictures the display
// composes, or open displays through environment variables, which they put back afterwards.
TWindowSpec Params(TWindowKind kind, gfx::TRect bounds) {
  TWindowSpec window;
  window.Kind = kind;
  window.Bounds = bounds;
  return window;
}

// Drains every event until the script ends.
std::vector<std::string> Drain(THeadlessDisplay& d) {
  std::vector<std::string> events;
  TEvent e;
  while (d.WaitEvent(e) == TWaitResult::Event) events.push_back(EventText(e));
  return events;
}

class HeadlessDisplayTest : public ::testing::Test {
 protected:
  // One shown dialog, its Expose and FocusIn already taken.
  void SetUp() override {
    // Later tests rely on these numbers: this window is w1, its frame starts at 200,99, and 100 by
    // 80 is the size of the client area inside the frame.
    dialog_ = display_.OpenWindow({TWindowKind::Dialog, gfx::TRect::Sized(200, 99, 100, 80), "Pick", true});
    display_.Show(dialog_);
    // The script is still empty, so Drain stops as soon as these two are taken. If they stayed
    // queued they would head the first list of every test.
    EXPECT_EQ(Drain(display_), (std::vector<std::string>{"Expose w1", "FocusIn w1"}));
  }
  // Quit does not finish the display for good: steps added later are carried out by the next
  // Drain, so a test may call Run several times. Events queued before the call come first in the
  // list it returns.
  std::vector<std::string> Run(std::string_view script) {
    std::string error;
    // An ASSERT would not compile here, since it returns without a value; a refused script is
    // reported and Run goes on.
    EXPECT_TRUE(display_.AddScript(script, &error)) << error;
    return Drain(display_);
  }
  THeadlessDisplay display_;
  TWindowId dialog_ = 0;
};

TEST_F(HeadlessDisplayTest, EachInputStepMakesItsEvents) {
  using V = std::vector<std::string>;
  struct TCase {
    const char* Script;
    V Events;
  };
  // Each key is a virtual key and each char a character code, so one can change without the other:
  // ctrl+c keeps key 67 but types 3, and '+' is key 187 with Shift. F4 and Left type nothing, so
  // no Char stands between their KeyDown and KeyUp. The second press of a double click carries the
  // double mark, and the mouse does not move again before it.
  const TCase cases[] = {
      {"type aB/", V{"KeyDown w1 key=65", "Char w1 char=97", "KeyUp w1 key=65",
                     "KeyDown w1 key=66 +shift", "Char w1 char=66 +shift", "KeyUp w1 key=66 +shift",
                     "KeyDown w1 key=191", "Char w1 char=47", "KeyUp w1 key=191"}},
      {"key Return", V{"KeyDown w1 key=13", "Char w1 char=13", "KeyUp w1 key=13"}},
      {"key alt+c", V{"KeyDown w1 key=67 +alt", "Char w1 char=99 +alt", "KeyUp w1 key=67 +alt"}},
      {"key ctrl+c", V{"KeyDown w1 key=67 +ctrl", "Char w1 char=3 +ctrl", "KeyUp w1 key=67 +ctrl"}},
      {"type +", V{"KeyDown w1 key=187 +shift", "Char w1 char=43 +shift", "KeyUp w1 key=187 +shift"}},
      {"key alt+F4", V{"KeyDown w1 key=115 +alt", "KeyUp w1 key=115 +alt"}},
      {"key Tab Left", V{"KeyDown w1 key=9", "Char w1 char=9", "KeyUp w1 key=9", "KeyDown w1 key=37",
                         "KeyUp w1 key=37"}},
      {"click 10 20", V{"MouseMove w1 10,20", "MouseDown w1 10,20", "MouseUp w1 10,20"}},
      {"dblclick 5 6", V{"MouseMove w1 5,6", "MouseDown w1 5,6", "MouseUp w1 5,6", "MouseDown w1 5,6 double",
                         "MouseUp w1 5,6"}},
      // Outside the window, as given: the controls decide what such a point means.
      {"press -3 500; move 4 5; release 6 7", V{"MouseDown w1 -3,500", "MouseMove w1 4,5", "MouseUp w1 6,7"}},
      {"close", V{"Close w1"}},
  };
  // All cases run in turn on the same display, so each list also shows that the case before it
  // left no event or modifier behind.
  for (const TCase& c : cases) EXPECT_EQ(Run(c.Script), c.Events) << c.Script;
}

TEST_F(HeadlessDisplayTest, PostedEventsComeBeforeTheNextStep) {
  // The step is added before the event is posted, so order of arrival alone would put Close first.
  // Expose wins because a step is turned into events only when the queue has run empty.
  ASSERT_TRUE(display_.AddScript("close"));
  TEvent posted;
  posted.Type = TEventType::Expose;
  posted.Window = dialog_;
  display_.PostEvent(posted);
  EXPECT_EQ(Drain(display_), (std::vector<std::string>{"Expose w1", "Close w1"}));
}

TEST_F(HeadlessDisplayTest, InputGoesToTheLastShownDialogAndReturnsWhenItHides) {
  const TWindowId popup = display_.OpenWindow(Params(TWindowKind::Popup, gfx::TRect::Sized(0, 0, 10, 10)));
  display_.Show(popup);  // a hint never takes the focus
  EXPECT_EQ(display_.ActiveWindow(), dialog_);
  const TWindowId about = display_.OpenWindow(Params(TWindowKind::Dialog, gfx::TRect::Sized(50, 50, 60, 40)));
  display_.Show(about);
  // Nothing was drained since the popup was shown, so the events of both Show calls lead the list.
  // The popup gives only its Expose; the second dialog also moves the focus, with FocusOut for the
  // old window before FocusIn for the new one.
  EXPECT_EQ(Run("close"), (std::vector<std::string>{"Expose w2", "Expose w3", "FocusOut w1", "FocusIn w3",
                                                     "Close w3"}));
  display_.Hide(about);
  // ActiveWindow changes at once inside Hide, while the two focus events wait in the queue for the
  // next Run.
  EXPECT_EQ(display_.ActiveWindow(), dialog_);
  EXPECT_EQ(Run("key Escape"), (std::vector<std::string>{"FocusOut w3", "FocusIn w1", "KeyDown w1 key=27",
                                                          "Char w1 char=27", "KeyUp w1 key=27"}));
  // Showing the second dialog again takes the focus away from the first, so that Activate has
  // something to take back.
  display_.Show(about);
  display_.Activate(dialog_);
  EXPECT_EQ(display_.ActiveWindow(), dialog_);
}

TEST_F(HeadlessDisplayTest, DestroyingAWindowDropsItsQueuedEventsAndTimers) {
  const TWindowId about = display_.OpenWindow(Params(TWindowKind::Dialog, gfx::TRect::Sized(50, 50, 60, 40)));
  display_.Show(about);
  // Due every 10 ms, this timer would fire repeatedly during the wait of 100 below if it outlived
  // its window.
  display_.SetTimer(about, 1, 10);
  ASSERT_TRUE(display_.AddScript("close"));
  TEvent e;
  // Show queued Expose w2, FocusOut w1 and FocusIn w2. Taking just the first leaves one event of
  // each window in the queue when the dialog is destroyed.
  ASSERT_EQ(display_.WaitEvent(e), TWaitResult::Event);  // Expose of the new dialog
  display_.DestroyWindow(about);
  EXPECT_EQ(display_.ActiveWindow(), dialog_);
  // FocusIn w2 has gone with its window, but FocusOut w1 stays because it belongs to the dialog
  // that is left. Destroying the active window then gives the focus back, hence FocusIn w1, and
  // Close goes to that window although the step was added while w2 was active.
  EXPECT_EQ(Run("wait 100"), (std::vector<std::string>{"FocusOut w1", "FocusIn w1", "Close w1"}));
  EXPECT_FALSE(display_.Visible(about));
  EXPECT_FALSE(display_.WindowBounds(about));
}

TEST_F(HeadlessDisplayTest, InputWithNoActiveWindowIsDroppedAndReported) {
  display_.Hide(dialog_);
  EXPECT_EQ(Run("click 1 1"), (std::vector<std::string>{"FocusOut w1"}));
  // A click makes three events, yet losing it counts as one problem: the report is for the step,
  // not for each event.
  ASSERT_EQ(display_.Problems().size(), 1u);
}

TEST_F(HeadlessDisplayTest, TimersRepeatInVirtualTimeInTheOrderTheyFallDue) {
  display_.SetTimer(dialog_, 7, 300);
  display_.SetTimer(dialog_, 8, 200);
  // 8 at 200, 400, 600; 7 at 300, 600, where it fires first, having been set first.
  EXPECT_EQ(Run("wait 650"), (std::vector<std::string>{"Timer w1 id=8", "Timer w1 id=7", "Timer w1 id=8",
                                                        "Timer w1 id=7", "Timer w1 id=8"}));
  // The wait runs to its full length, 50 ms past the last timers at 600.
  EXPECT_EQ(display_.NowMs(), 650u);
  // Timer 8 would have come next at 800. Timer 7 keeps counting from its last due time, 600, and
  // not from the start of the next wait.
  display_.KillTimer(dialog_, 8);
  EXPECT_EQ(Run("wait 300"), (std::vector<std::string>{"Timer w1 id=7"}));  // due at 900
  EXPECT_EQ(display_.NowMs(), 950u);
}

TEST_F(HeadlessDisplayTest, ATimerKilledByItsHandlerFiresNoMoreInTheSameWait) {
  display_.SetTimer(dialog_, 1, 100);
  ASSERT_TRUE(display_.AddScript("wait 1000; close"));
  TEvent e;
  // One WaitEvent is called by hand because Drain would run through the whole wait before the
  // timer could be killed. It returns at the first due time with the clock at 100, and 900 ms of
  // the step are still to come.
  ASSERT_EQ(display_.WaitEvent(e), TWaitResult::Event);
  EXPECT_EQ(EventText(e), "Timer w1 id=1");
  EXPECT_EQ(display_.NowMs(), 100u);
  display_.KillTimer(dialog_, 1);
  EXPECT_EQ(Drain(display_), (std::vector<std::string>{"Close w1"}));
  // The interrupted wait goes on to its first end, 1000; it does not start again from 100.
  EXPECT_EQ(display_.NowMs(), 1000u);
}

TEST_F(HeadlessDisplayTest, WhenTheScriptRunsOutEveryWaitAnswersQuit) {
  // SetUp has already drained the display to a Quit, so both of these waits come after the
  // script's end.
  TEvent e;
  EXPECT_EQ(display_.WaitEvent(e), TWaitResult::Quit);
  EXPECT_EQ(display_.WaitEvent(e), TWaitResult::Quit);
}

TEST_F(HeadlessDisplayTest, ShotAndScreenWriteWhatWasPresented) {
  const auto dir = std::filesystem::path(VESPRA_BINARY_DIR) / "test-output" / "headless-display";
  std::filesystem::create_directories(dir);
  gfx::TFramebuffer picture(100, 80, gfx::Rgb(10, 20, 30));
  // The last pixel of the client area is marked, so that a picture cut short or set down in the
  // wrong place shows up in both files.
  picture.SetPixel(99, 79, gfx::Rgb(255, 0, 0));
  display_.Present(dialog_, picture);
  const TWindowId popup = display_.OpenWindow(Params(TWindowKind::Popup, gfx::TRect::Sized(250, 150, 20, 10)));
  // The picture is given before the window is shown; the display keeps it and draws it once the
  // window is visible.
  display_.Present(popup, gfx::TFramebuffer(20, 10, gfx::Rgb(255, 255, 225)));
  display_.Show(popup);
  const auto shot = (dir / "shot.png").string();
  const auto screen = (dir / "screen.png").string();
  // The last path is tried only when its step runs, so the script itself is accepted. The failed
  // write becomes a problem and does not end the run.
  Run("shot " + shot + "; screen " + screen + "; shot /nonexistent-dir/x.png");
  EXPECT_EQ(gfx::ReadPng(shot), picture);

  // The dialog's bounds place its frame; the client area is inside it.
  EXPECT_EQ(display_.FrameExtents(dialog_), (TFrameExtents{4, 23, 4, 4}));
  EXPECT_EQ(display_.FrameExtents(popup), TFrameExtents{});
  // 200 + 4 and 99 + 23: the frame's left and top extents move the client area in from the corner
  // of the bounds. The popup has no frame, so its client area starts at the bounds themselves.
  EXPECT_EQ(display_.ClientOrigin(dialog_), (gfx::TPoint{204, 122}));
  EXPECT_EQ(display_.ClientOrigin(popup), (gfx::TPoint{250, 150}));
  const auto desktop = gfx::ReadPng(screen);
  ASSERT_TRUE(desktop);
  EXPECT_EQ(desktop->Width(), 1024);
  EXPECT_EQ(desktop->Height(), 768);
  EXPECT_EQ(desktop->Pixel(204, 122), gfx::Rgb(10, 20, 30));
  // The marked pixel 99,79 of the picture, moved by the client origin: 204 + 99 and 122 + 79.
  EXPECT_EQ(desktop->Pixel(303, 201), gfx::Rgb(255, 0, 0));
  EXPECT_EQ(desktop->Pixel(249, 149), gfx::Rgb(10, 20, 30));
  EXPECT_EQ(desktop->Pixel(250, 150), gfx::Rgb(255, 255, 225));  // the hint, over the dialog
  EXPECT_EQ(desktop->Pixel(0, 0), desktop->Pixel(1023, 767));     // plain desktop
  EXPECT_EQ(desktop->Pixel(200, 99), gfx::Rgb(0, 0, 0));          // the frame's outline
  // The last pixel of the frame: 204 + 100 + 4 - 1 and 122 + 80 + 4 - 1.
  EXPECT_EQ(desktop->Pixel(307, 205), gfx::Rgb(0, 0, 0));
  EXPECT_EQ(desktop->Pixel(199, 98), desktop->Pixel(0, 0));       // and nothing beyond it
  ASSERT_EQ(display_.Problems().size(), 1u);
  EXPECT_NE(display_.Problems()[0].find("/nonexistent-dir/x.png"), std::string::npos);
}

TEST_F(HeadlessDisplayTest, TheScreenStacksWindowsInTheOrderTheyWereShown) {
  // A hint window made before a second dialog that overlaps the first, then shown over both.
  const TWindowId hint = display_.OpenWindow(Params(TWindowKind::Popup, gfx::TRect::Sized(260, 180, 10, 10)));
  // The point read below, 265,185, lies in all three client areas: the hint covers 260 to 269
  // across, this dialog 254 to 333 and the first one 204 to 303. Each is filled with its own
  // colour, so one pixel tells which window is on top.
  const TWindowId about = display_.OpenWindow(Params(TWindowKind::Dialog, gfx::TRect::Sized(250, 150, 80, 80)));
  display_.Present(hint, gfx::TFramebuffer(10, 10, gfx::Rgb(255, 255, 225)));
  display_.Present(about, gfx::TFramebuffer(80, 80, gfx::Rgb(1, 1, 1)));
  display_.Present(dialog_, gfx::TFramebuffer(100, 80, gfx::Rgb(2, 2, 2)));
  display_.Show(about);
  display_.Show(hint);
  EXPECT_EQ(display_.Screen().Pixel(265, 185), gfx::Rgb(255, 255, 225));
  display_.Hide(hint);
  EXPECT_EQ(display_.Screen().Pixel(265, 185), gfx::Rgb(1, 1, 1));
  // Activating the first dialog again raises it over the second.
  display_.Activate(dialog_);
  EXPECT_EQ(display_.Screen().Pixel(265, 185), gfx::Rgb(2, 2, 2));
}

TEST_F(HeadlessDisplayTest, WindowsKeepTheirSpecAndACopyOfTheIcon) {
  auto icon = std::make_unique<gfx::TFramebuffer>(32, 32, gfx::Rgb(1, 2, 3));
  const TWindowId w = display_.OpenWindow({TWindowKind::Dialog, gfx::TRect::Sized(1, 2, 3, 4), "A", false,
                                             dialog_, icon.get()});
  // The caller's picture is gone before the spec is read back, so the icon checked below has to be
  // the display's own copy.
  icon.reset();
  display_.SetTitle(w, "B");
  display_.SetBounds(w, gfx::TRect::Sized(5, 6, 7, 8));
  const auto window = display_.WindowSpec(w);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Title, "B");
  EXPECT_EQ(window->Bounds, gfx::TRect::Sized(5, 6, 7, 8));
  EXPECT_EQ(window->Owner, dialog_);
  ASSERT_TRUE(window->Icon);
  EXPECT_EQ(window->Icon->Pixel(31, 31), gfx::Rgb(1, 2, 3));
  // The second window was never shown, and is listed all the same, in the order of opening.
  EXPECT_EQ(display_.Windows(), (std::vector<TWindowId>{dialog_, w}));
}

// At a scale the desktop, the frame and the pictures are device pixels, and a script's
// coordinates stay layout units: each reaches the window as the first device pixel of its unit.
TEST(HeadlessScale, DevicePixelsOutScriptUnitsIn) {
  struct TCase {
    // The scale in quarters: 4 is 1, 6 is 1.5 and 8 is 2.
    int Quarters;
    gfx::TSize Screen;
    TFrameExtents Frame;
    std::string Moves;  // "x,y" of each MouseMove, for "move 0 0; move 1 1; move 191 160"
  };
  // At 6 quarters unit 1 starts at 1.5, so its first whole device pixel is 2, and unit 191 starts
  // at 286.5, which gives 287. The frame's top is rounded up too: 23 * 1.5 = 34.5 becomes 35.
  const TCase cases[] = {
      {4, {1024, 768}, {4, 23, 4, 4}, "0,0 1,1 191,160"},
      {6, {1536, 1152}, {6, 35, 6, 6}, "0,0 2,2 287,240"},
      {8, {2048, 1536}, {8, 46, 8, 8}, "0,0 2,2 382,320"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Quarters);
    const gfx::TScale scale = *gfx::TScale::FromQuarters(c.Quarters);
    THeadlessDisplay display({1024, 768}, scale);
    EXPECT_EQ(display.Scale(), scale);
    EXPECT_EQ(display.ScreenSize(), c.Screen);
    // Bounds are device pixels at every scale, unlike the size given to the constructor, which is
    // multiplied. At scale 2 the script's 191,160 therefore lands on 382,320, just past the client
    // area.
    const TWindowId w = display.OpenWindow(Params(TWindowKind::Dialog, gfx::TRect::Sized(400, 198, 382, 320)));
    display.Show(w);
    EXPECT_EQ(display.FrameExtents(w), c.Frame);
    EXPECT_EQ(display.ClientOrigin(w), (gfx::TPoint{400 + c.Frame.Left, 198 + c.Frame.Top}));
    ASSERT_TRUE(display.AddScript("move 0 0; move 1 1; move 191 160"));
    std::string moves;
    TEvent e;
    // The Expose and FocusIn of Show are still queued, so only the moves are picked out.
    while (display.WaitEvent(e) == TWaitResult::Event)
      if (e.Type == TEventType::MouseMove)
        moves += (moves.empty() ? "" : " ") + std::to_string(e.X) + "," + std::to_string(e.Y);
    EXPECT_EQ(moves, c.Moves);
    // The desktop picture holds the frame round the client area, all of it on the desktop.
    const gfx::TFramebuffer screen = display.Screen();
    EXPECT_EQ(screen.Width(), c.Screen.Width);
    EXPECT_EQ(screen.Pixel(400, 198), gfx::Rgb(0, 0, 0));
    EXPECT_EQ(screen.Pixel(399, 197), gfx::palette::Teal);
    // The far corner of the frame; at 6 quarters this is 400 + 6 + 382 + 6 - 1 = 793 across and
    // 198 + 35 + 320 + 6 - 1 = 558 down.
    EXPECT_EQ(screen.Pixel(400 + c.Frame.Left + 382 + c.Frame.Right - 1, 198 + c.Frame.Top + 320 + c.Frame.Bottom - 1),
              gfx::Rgb(0, 0, 0));
  }
}

TEST_F(HeadlessDisplayTest, TheClipboardKeepsText) {
  EXPECT_FALSE(display_.ClipboardText());
  display_.SetClipboardText("12/25/97");
  EXPECT_EQ(display_.ClipboardText(), "12/25/97");
}

// OpenDisplay reads the environment on every call.
class OpenDisplayTest : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so what these tests set would otherwise reach
  // the tests that run after them.
  void SetUp() override { Save("VESPRA_BACKEND"), Save("VESPRA_INPUT"), Save("DISPLAY"); }
  void TearDown() override {
    for (auto& [name, value] : saved_)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }
  void Save(const char* name) {
    // The value is copied into a string at once, because a later setenv may change or free what
    // getenv points to. A variable that was unset is kept as nullopt, so that TearDown removes it
    // and does not leave it set to nothing.
    const char* v = std::getenv(name);
    saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(OpenDisplayTest, HeadlessTakesItsScriptAfreshEachTime) {
  setenv("VESPRA_BACKEND", "headless", 1);
  setenv("VESPRA_INPUT", "key Tab; close", 1);
  std::string error;
  auto first = OpenDisplay(error);
  ASSERT_TRUE(first) << error;
  auto* headless = dynamic_cast<THeadlessDisplay*>(first.get());
  ASSERT_TRUE(headless);
  EXPECT_EQ(headless->PendingSteps(), 2u);
  setenv("VESPRA_INPUT", "close", 1);
  auto second = OpenDisplay(error);
  EXPECT_EQ(dynamic_cast<THeadlessDisplay&>(*second).PendingSteps(), 1u);
  // Without a script the display still opens; it just has no steps.
  unsetenv("VESPRA_INPUT");
  auto third = OpenDisplay(error);
  EXPECT_EQ(dynamic_cast<THeadlessDisplay&>(*third).PendingSteps(), 0u);
}

TEST_F(OpenDisplayTest, FailuresAreNullWithAOneLineReason) {
  struct TCase {
    const char* Backend;
    const char* Input;
    const char* Display;
    const char* Error;
  };
  // With no backend named, the outcome is that of x11, and an empty DISPLAY counts as unset. An
  // unknown backend is refused even when DISPLAY has a value.
  const TCase cases[] = {
      {"headless", "click 1", nullptr, "bad input script: step 1 'click 1': click needs X and Y"},
      {nullptr, nullptr, nullptr, "DISPLAY is not set"},
      {"x11", nullptr, "", "DISPLAY is not set"},
      {"wayland", nullptr, ":0", "unknown display backend 'wayland' (VESPRA_BACKEND is headless or x11)"},
  };
  for (const TCase& c : cases) {
    // Null means unset, so each case fixes all three variables and inherits none from the case
    // before.
    auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
    set("VESPRA_BACKEND", c.Backend);
    set("VESPRA_INPUT", c.Input);
    set("DISPLAY", c.Display);
    std::string error;
    EXPECT_FALSE(OpenDisplay(error));
    EXPECT_EQ(error, c.Error);
  }
}

}  // namespace
}  // namespace vespra::test
