// The test form driven through the headless display with real key and mouse events.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/vcl/Errors.h"
#include "platform/vcl/TMessageForm.h"
#include "platform/vcl/THintWindow.h"
#include "tests/platform/vcl/Resources.h"
#include "tests/platform/vcl/TestForm.h"
#include "tests/support/HeadlessApp.h"

namespace vespra::test {
namespace {

using Log = std::vector<std::string>;

// Since app is declared before form, the application and its display exist by the time the
// constructor's body creates the form. The form pointer does not own: the application object does.
class FormTest : public ::testing::Test {
 protected:
  FormTest() {
    app.App->AddResources(VclTestResources());
    form = vcl::Application->Create<TTestForm>();
  }
  THeadlessApp app;
  TTestForm* form = nullptr;
};

// Some values come straight from the layout, others are worked out from it: the panel's top of 79
// is the client height of 120 less its own 41, and btnOne shows the form's font because it has
// none of its own.
TEST_F(FormTest, BuildsFromItsLayout) {
  EXPECT_TRUE(form->Created);
  EXPECT_EQ(form->Name(), "TestForm");
  EXPECT_EQ(form->Caption(), "Test form");
  EXPECT_EQ(form->ClientWidth(), 240);
  EXPECT_EQ(form->BorderStyle(), vcl::bsDialog);
  EXPECT_EQ(form->BorderIcons(), vcl::TBorderIcons(vcl::biSystemMenu));
  EXPECT_TRUE(form->KeyPreview());
  EXPECT_EQ(form->btnStep->Parent(), form->Panel1);
  EXPECT_EQ(form->btnClose->Font().Family, "Arial");
  EXPECT_TRUE(form->btnClose->Font().Bold);
  EXPECT_EQ(form->btnOne->Font().Family, "System");  // the form's
  // The bottom-aligned panel spans the client width at the bottom.
  EXPECT_EQ(form->Panel1->BoundsRect(), gfx::TRect::Sized(0, 79, 240, 41));
  EXPECT_EQ(form->Image1->Picture().Width(), 8);
  EXPECT_EQ(form->btnStep->Glyph().Width(), 20);
  // A second form of the class takes a name of its own.
  auto* second = vcl::Application->Create<TTestForm>();
  // Names must be unique within an owner, and both forms belong to the application, so the second
  // cannot keep the name "TestForm" from the layout they share.
  EXPECT_NE(second->Name(), form->Name());
}

TEST_F(FormTest, OpensAtItsDesignedPlaceWithTheFocusInTheFirstControl) {
  // OnIdle is called from inside ShowModal's loop, so Tag becoming 1 shows that the loop reached
  // an idle moment with the form already visible.
  app.App->OnIdle = [&] {
    if (form->Visible()) form->Tag = 1;
  };
  form->ShowModal();
  auto params = app.Display.WindowSpec(form->WindowId());
  ASSERT_TRUE(params);
  // The stored place and client size, each scaled to the display.
  const gfx::TScale scale = app.Display.Scale();
  EXPECT_EQ(params->Bounds, gfx::TRect::Sized(scale.Device(200), scale.Device(99), scale.Device(240), scale.Device(120)));
  EXPECT_EQ(params->Title, "Test form");
  EXPECT_EQ(form->ActiveControl(), form->Edit1);
  EXPECT_EQ(form->Edit1->SelLength(), 6);  // the whole text, selected on opening
  EXPECT_EQ(form->Tag, 1);
}

// The picture a form shows when its window appears is its opening state, focus included: one
// painted before the focus moved would be followed at once by another, which on X11 is a second
// upload and a second change on the screen.
TEST_F(FormTest, TheFirstPictureAlreadyShowsTheFocus) {
  std::size_t presents = 0;
  gfx::TFramebuffer shown, fresh;
  // The sample is taken once, at the first idle moment with the form visible; the non-zero count
  // then makes later calls return early. PaintTo draws the form's state at that same moment, so a
  // picture shown before the focus moved would differ from it.
  app.App->OnIdle = [&] {
    if (presents || !form->Visible()) return;
    presents = app.Display.PresentCount(form->WindowId());
    if (const gfx::TFramebuffer* picture = app.Display.Picture(form->WindowId())) shown = *picture;
    form->PaintTo(fresh);
  };
  form->ShowModal();
  EXPECT_EQ(presents, 1u);
  EXPECT_EQ(form->Edit1->SelLength(), 6);
  // Two empty buffers would compare equal, so the size is checked before the pictures are.
  ASSERT_GT(fresh.Width(), 0);
  EXPECT_TRUE(shown == fresh);
}

TEST_F(FormTest, ScreenCentredFormsAndTheMessageBoxOpenInTheMiddle) {
  form->SetPosition(vcl::poScreenCenter);
  form->btnOne->OnClick = [](vcl::TObject*) { throw win::Exception("Boom"); };
  std::optional<gfx::TRect> box;
  // The box's bounds have to be read while it is open, as the box has been closed by the time
  // ShowModal returns. The script opens it with alt+o, whose handler throws, and closes it with
  // Return.
  app.App->OnIdle = [&] {
    if (auto* b = dynamic_cast<vcl::TMessageForm*>(vcl::Application->ActiveForm())) box = app.Display.WindowBounds(b->WindowId());
  };
  app.Script("key alt+o; key Return");
  form->ShowModal();
  // The whole window is centred, the frame the display puts round it included, to within the
  // layout unit the centring works in.
  const display::TFrameExtents frame = app.Display.FrameExtents(form->WindowId());
  // With no frame the check below could not tell centring the window from centring the window with
  // its frame.
  ASSERT_GT(frame.Top, 0);
  const gfx::TScale scale = app.Display.Scale();
  const gfx::TSize screen = app.Display.ScreenSize();
  // Left and Top are taken as the outer corner of the frame, while Width and Height are those of
  // the client area alone. The frame's extents are therefore added to the size and not to the
  // position.
  auto expectCentred = [&](const gfx::TRect& window) {
    const int near = scale.Device(1);
    EXPECT_NEAR(window.Left + (window.Width() + frame.Left + frame.Right) / 2, screen.Width / 2, near);
    EXPECT_NEAR(window.Top + (window.Height() + frame.Top + frame.Bottom) / 2, screen.Height / 2, near);
  };
  const std::optional<gfx::TRect> window = app.Display.WindowBounds(form->WindowId());
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Width(), scale.Device(240));
  expectCentred(*window);
  ASSERT_TRUE(box);
  expectCentred(*box);
}

// Running out of input ends the application rather than closing the form: the result stays mrNone,
// and neither the close handler nor the edit's exit handler leaves a line in the log.
TEST_F(FormTest, ScriptRunningOutEndsTheRunWithoutTheCloseHandler) {
  EXPECT_EQ(form->ShowModal(), vcl::mrNone);
  EXPECT_TRUE(vcl::Application->Terminated());
  EXPECT_EQ(form->Log, Log{});
  EXPECT_FALSE(form->Visible());
}

// Expected is the whole log in order, so an extra handler call fails a case just as a missing one
// does. DefaultOn and CancelOn switch the Default mark of btnApply and the Cancel mark of
// btnCancel.
struct TKeyCase {
  const char* Name;
  const char* Focus;   // the control focused before the keys
  const char* Keys;    // script steps
  bool DefaultOn, CancelOn;
  Log Expected;
};

// Deriving from FormTest gives every case a fresh application and form, so no focus or log line
// carries over from one case to the next.
class KeyRouting : public FormTest, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(KeyRouting, ReachesTheRightHandler) {
  const TKeyCase& c = GetParam();
  // The marks and the focus are set before ShowModal, so the form opens in the case's state and a
  // change of focus made here adds nothing to the expected log.
  form->btnApply->SetDefault(c.DefaultOn);
  form->btnCancel->SetCancel(c.CancelOn);
  form->SetActiveControl(dynamic_cast<vcl::TControl*>(form->FindComponent(c.Focus)));
  app.Script(c.Keys);
  form->ShowModal();
  EXPECT_EQ(form->Log, c.Expected);
}

// The table fixes the order in which keys are offered. Return and Escape go to a button that takes
// them before the form's key preview, so the log has the click and no "form Return". A focused
// button wins over the default one. Characters pass the form first, which may swallow them as it
// does "+", then reach the control. A plain letter works as an accelerator only when the focus is
// not in the edit box; with Alt it works from there too. Buttons of the close kind log "close"
// without a click.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyRouting,
    ::testing::Values(
        TKeyCase{"LetterInEdit", "Edit1", "type a", true, true, {"form a", "edit a"}},
        TKeyCase{"PreviewSwallowsPlus", "Edit1", "type +", true, true, {"form +"}},
        TKeyCase{"EnterPressesDefault", "Edit1", "key Return", true, true, {"click Apply"}},
        TKeyCase{"EnterReachesEditWithoutDefault", "Edit1", "key Return", false, true, {"form Return", "edit Return"}},
        TKeyCase{"EnterPressesFocusedButton", "btnOne", "key Return", true, true, {"click One"}},
        TKeyCase{"SpacePressesFocusedButton", "btnOne", "key space", true, true, {"form space", "click One"}},
        TKeyCase{"PlainLetterAcceleratorOnButton", "btnOne", "type a", true, true, {"form a", "click Apply"}},
        TKeyCase{"PlainLetterIsTextInEdit", "Edit1", "type o", true, true, {"form o", "edit o"}},
        TKeyCase{"AltLetterFromEdit", "Edit1", "key alt+o", true, true, {"click One"}},
        TKeyCase{"EscapePressesCancel", "Edit1", "key Escape", true, true, {"click Cancel", "close"}},
        TKeyCase{"EscapeReachesEditWithoutCancel", "Edit1", "key Escape", true, false, {"form Escape", "edit Escape"}},
        TKeyCase{"AltCloseKindFromEdit", "Edit1", "key alt+c", true, true, {"close"}},
        TKeyCase{"PlainCloseLetterOnAButton", "btnOne", "type c", true, true, {"form c", "close"}},
        TKeyCase{"SpaceOnTheCloseKind", "btnClose", "key space", true, true, {"form space", "close"}},
        TKeyCase{"EnterOnTheCloseKind", "btnClose", "key Return", true, true, {"close"}},
        TKeyCase{"AltF4Closes", "btnOne", "key alt+F4", true, true, {"close"}},
        TKeyCase{"SystemMenuCloses", "btnOne", "close", true, true, {"close"}},
        TKeyCase{"TabLeavesEdit", "Edit1", "key Tab", true, true, {"exit edit"}},
        TKeyCase{"GlyphButtonByEnter", "btnStep", "key Return", false, false, {"click Step"}}),
    [](const ::testing::TestParamInfo<TKeyCase>& info) { return std::string(info.param.Name); });

TEST_F(FormTest, TabAndShiftTabFollowTheTabOrderAcrossThePanel) {
  std::vector<std::string> seen;
  app.App->OnIdle = [&] {
    // A name is added only when it differs from the last, so many idle calls on one control give
    // one entry. The opening focus and eight keys make nine: the sixth Tab wraps from btnClose to
    // Edit1, and the first shift+Tab wraps back. btnStep takes its turn although its parent is the
    // panel.
    if (auto* c = form->ActiveControl(); c && (seen.empty() || seen.back() != c->Name())) seen.push_back(c->Name());
  };
  app.Script("key Tab; key Tab; key Tab; key Tab; key Tab; key Tab; key shift+Tab; key shift+Tab");
  form->ShowModal();
  EXPECT_EQ(seen, (std::vector<std::string>{"Edit1", "btnApply", "btnOne", "btnCancel", "btnStep", "btnClose",
                                            "Edit1", "btnClose", "btnStep"}));
}

// The label cannot take the focus, so its accelerator passes it on to Edit1. Coming from the
// keyboard, this selects all six characters, unlike a mouse click.
TEST_F(FormTest, LabelAcceleratorFocusesItsControlAndSelectsTheText) {
  form->SetActiveControl(form->btnOne);
  app.Script("key alt+n");
  form->ShowModal();
  EXPECT_EQ(form->ActiveControl(), form->Edit1);
  EXPECT_EQ(form->Edit1->SelLength(), 6);
}

// The exit handler has to run before the click handler, so that a value checked on exit is settled
// when the click uses it. A press by accelerator, by contrast, leaves the focus where it was and
// logs no exit.
TEST_F(FormTest, ClickFocusesTheButtonFirstAndRunsTheExitHandler) {
  app.Script("click 40 54");
  form->ShowModal();
  EXPECT_EQ(form->Log, (Log{"exit edit", "click One"}));
  EXPECT_EQ(form->ActiveControl(), form->btnOne);
}

// The press alone moves the focus, hence "exit edit"; the click depends on where the button is
// released, and (150, 100) is outside it.
TEST_F(FormTest, PressReleasedOutsideTheButtonDoesNotClick) {
  app.Script("press 40 54; move 150 100; release 150 100");
  form->ShowModal();
  EXPECT_EQ(form->Log, Log{"exit edit"});
}

TEST_F(FormTest, AButtonDisabledWhileHeldComesUpWithoutClicking) {
  // The button is disabled in the middle of its own press. The release must still clear the
  // pressed state, or the button would stay drawn as held down, but it must not click.
  form->btnOne->OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
    form->btnOne->SetEnabled(false);
  };
  app.Script("press 40 54; release 40 54");
  form->ShowModal();
  EXPECT_FALSE(form->btnOne->Down());
  EXPECT_EQ(form->Log, Log{"exit edit"});
}

TEST_F(FormTest, DisabledControlsTakeNeitherFocusNorClicks) {
  form->btnOne->SetEnabled(false);
  // The click and alt+o do nothing and leave the focus in Edit1. The first Tab moves it to
  // btnApply, which logs the single "exit edit", and the second passes over btnOne to btnCancel.
  app.Script("click 40 54; key alt+o; key Tab; key Tab");
  form->ShowModal();
  EXPECT_EQ(form->Log, Log{"exit edit"});
  EXPECT_EQ(form->ActiveControl(), form->btnCancel);  // Tab skips btnOne
}

TEST_F(FormTest, CloseDuringTheRunRecordsCancelAndTheLoopHidesTheForm) {
  // This handler replaces the one that logs "click One", so the log starts with its own line.
  // "close" comes after it because the close handler runs only when the click handler has returned
  // to the loop; a form hidden inside Close would pull the window from under code still running in
  // it.
  form->btnOne->OnClick = [&](vcl::TObject*) {
    form->Close();
    // Closing only records the result; the form is still there until the event is done.
    form->Log.push_back(form->Visible() ? "still open" : "hidden");
  };
  app.Script("key alt+o");
  EXPECT_EQ(form->ShowModal(), vcl::mrCancel);
  EXPECT_EQ(form->Log, (Log{"still open", "close"}));
  EXPECT_FALSE(form->Visible());
  // The form's own flag and the display's window are checked separately, since one could change
  // without the other.
  EXPECT_FALSE(app.Display.Visible(form->WindowId()));
}

TEST_F(FormTest, CloseActionNoneKeepsTheFormOpen) {
  int closes = 0;
  form->OnClose = [&](vcl::TObject*, vcl::TCloseAction& a) {
    // The first request is answered with caNone, which must also clear the recorded result, or the
    // loop would end anyway. The second keeps the default action and ends the run with mrCancel.
    if (++closes == 1) a = vcl::caNone;
  };
  app.Script("key alt+F4; type x; key alt+F4");
  EXPECT_EQ(form->ShowModal(), vcl::mrCancel);
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(form->Edit1->Text(), "x");  // it took input between the two closes
}

TEST_F(FormTest, NestedRunsKeepInputForTheInnerFormAndReactivateTheOuter) {
  TTestForm* inner = nullptr;
  // -1 is a starting value that differs from the expected mrCancel, so a handler that never ran
  // cannot pass for a result.
  vcl::TModalResult innerResult = -1;
  bool outerActiveAfter = false;
  form->btnOne->OnClick = [&](vcl::TObject*) {
    inner = vcl::Application->Create<TTestForm>();
    vcl::TModalResult r = inner->ShowModal();
    innerResult = r;
    // Tested as soon as the inner run returns, still inside the outer form's click handler: the
    // application's active form and the display's active window must both be back by then, not at
    // some later event.
    outerActiveAfter = vcl::Application->ActiveForm() == form && app.Display.ActiveWindow() == form->WindowId();
  };
  app.App->OnIdle = [&] {
    // Once the inner form runs, an event for the outer window must go nowhere.
    static bool posted = false;
    // The "z" is addressed to the outer window while the inner form runs. If it were delivered or
    // kept for later, it would turn up in the outer Edit1 or as "form z" in its log.
    if (inner && inner->Visible() && !posted) {
      posted = true;
      display::TEvent e;
      e.Type = display::TEventType::Char;
      e.Window = form->WindowId();
      e.Char = 'z';
      app.Display.PostEvent(e);
    }
  };
  // alt+o opens the inner form, "q" goes into it and Escape closes it; then "w" goes to the outer
  // form and the second Escape closes that one. Each typed letter replaces the text selected on
  // opening.
  app.Script("key alt+o; type q; key Escape; type w; key Escape");
  EXPECT_EQ(form->ShowModal(), vcl::mrCancel);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(innerResult, vcl::mrCancel);
  EXPECT_TRUE(outerActiveAfter);
  EXPECT_EQ(inner->Edit1->Text(), "q");
  EXPECT_EQ(form->Edit1->Text(), "w");
  EXPECT_EQ(form->Log, (Log{"form w", "edit w", "click Cancel", "close"}));
}

TEST_F(FormTest, EnterThatOpensANestedRunDoesNotTypeIntoIt) {
  TTestForm* inner = nullptr;
  form->btnOne->OnClick = [&](vcl::TObject*) {
    inner = vcl::Application->Create<TTestForm>();
    // Without a default button, anything left over from the Return that opened this form would
    // reach its handlers and show in its log before "x".
    inner->btnApply->SetDefault(false);
    inner->ShowModal();
  };
  form->SetActiveControl(form->btnOne);
  app.Script("key Return; type x");
  form->ShowModal();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Log, (Log{"form x", "edit x"}));
  EXPECT_EQ(inner->Edit1->Text(), "x");
}

// The script ends while the inner form runs. Both loops have to stop with mrNone, innermost first,
// and the outer click handler still runs to its end, which is what "after inner" shows. Neither
// log has a "close".
TEST_F(FormTest, QuitEndsEveryNestedRunWithoutCloseHandlers) {
  TTestForm* inner = nullptr;
  vcl::TModalResult innerResult = -1;
  form->btnOne->OnClick = [&](vcl::TObject*) {
    inner = vcl::Application->Create<TTestForm>();
    innerResult = inner->ShowModal();
    form->Log.push_back("after inner");
  };
  app.Script("key alt+o; type q");
  EXPECT_EQ(form->ShowModal(), vcl::mrNone);
  EXPECT_EQ(innerResult, vcl::mrNone);
  EXPECT_TRUE(vcl::Application->Terminated());
  EXPECT_EQ(form->Log, Log{"after inner"});
  EXPECT_EQ(inner->Log, (Log{"form q", "edit q"}));
}

TEST_F(FormTest, FailureInAHandlerShowsTheMessageBoxAndTheFormStaysOpen) {
  form->btnOne->OnClick = [](vcl::TObject*) { throw win::Exception("Invalid argument to date encode"); };
  std::string shownText, shownTitle;
  bool stopIcon = false;
  // The text, title and icon are copied while the box is the active form; the pointer must not be
  // used once the box has closed.
  app.App->OnIdle = [&] {
    if (auto* box = dynamic_cast<vcl::TMessageForm*>(vcl::Application->ActiveForm())) {
      shownText = box->Message->Caption();
      shownTitle = box->Caption();
      stopIcon = box->Icon() == vcl::TMessageIcon::Stop;
    }
  };
  // Return closes the box and not the form, so "k" is still typed into Edit1. The run then ends by
  // running out of script, with mrNone. The message gains a full stop, since the exception's text
  // has none.
  app.Script("key alt+o; key Return; type k");
  EXPECT_EQ(form->ShowModal(), vcl::mrNone);
  EXPECT_EQ(shownText, "Invalid argument to date encode.");
  EXPECT_EQ(shownTitle, "");
  EXPECT_TRUE(stopIcon);
  // Back in the form, which took the next key.
  EXPECT_EQ(form->Log, (Log{"form k", "edit k"}));
}

TEST_F(FormTest, AFailingExitHandlerKeepsTheFocusAndTheClickDoesNotHappen) {
  // This handler replaces the one that logs "exit edit", so an empty log means that no click took
  // place. The failure must stop the change of focus before it is made: Edit1 is still active
  // after Return has closed the box.
  form->Edit1->OnExit = [](vcl::TObject*) { throw win::Exception("Not a date"); };
  std::string shown;
  app.App->OnIdle = [&] {
    if (auto* box = dynamic_cast<vcl::TMessageForm*>(vcl::Application->ActiveForm())) shown = box->Text();
  };
  app.Script("click 40 54; key Return");
  form->ShowModal();
  EXPECT_EQ(shown, "Not a date.");
  EXPECT_EQ(form->ActiveControl(), form->Edit1);
  EXPECT_EQ(form->Log, Log{});
}

TEST_F(FormTest, MessageEndingInAFullStopGetsNoSecond) {
  // A standard exception is shown in the same box as win::Exception, and here its text already
  // ends in a full stop. Escape closes the box as Return does in the other tests.
  form->btnOne->OnClick = [](vcl::TObject*) { throw std::runtime_error("Out of memory."); };
  std::string shown;
  app.App->OnIdle = [&] {
    if (auto* box = dynamic_cast<vcl::TMessageForm*>(vcl::Application->ActiveForm())) shown = box->Message->Caption();
  };
  app.Script("key alt+o; key Escape");
  form->ShowModal();
  EXPECT_EQ(shown, "Out of memory.");
}

// One idle moment's view of the hint, copied out because the window's state changes as the run
// goes on.
struct THintSample {
  std::uint64_t Now;
  bool Showing;
  std::string Text;
};

TEST_F(FormTest, HintShowsAfterItsPauseAndHidesAfterAWhileOrWhenThePointerLeaves) {
  std::vector<THintSample> samples;
  app.App->OnIdle = [&] {
    // The hint window may not exist yet, so a null pointer is recorded as not showing, with no
    // text.
    auto* h = vcl::Application->HintWindow();
    samples.push_back({app.Display.NowMs(), h && h->Showing(), h ? h->Text() : ""});
  };
  // Over btnOne: nothing before 500 ms, the hint at 500, gone 2500 ms later.
  app.Script("move 40 54; wait 499; wait 2; wait 2600; move 41 55; wait 600");
  // The waits add up to 499, 501 and 3101 ms: just before the pause ends, just after it, and past
  // 500 + 2500 = 3000 when the hint must be gone. The move to (41, 55) stays inside btnOne, and
  // 600 ms more must not bring the hint back.
  form->ShowModal();
  ASSERT_FALSE(samples.empty());
  std::uint64_t start = samples.front().Now;
  bool shown = false, hiddenAgain = false;
  // A sample that shows the hint must lie from 500 up to, but not including, 3000 ms after the
  // first one. Samples before the hint appears are passed over; a hidden one counts as hidden
  // again only once the hint has been seen.
  for (const THintSample& s : samples) {
    if (s.Showing) {
      EXPECT_GE(s.Now, start + 500);
      EXPECT_LT(s.Now, start + 500 + 2500);
      EXPECT_EQ(s.Text, "The first button");
      shown = true;
    } else if (shown) {
      hiddenAgain = true;
    }
  }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(hiddenAgain);
  // Moving within the same control does not bring it back.
  EXPECT_FALSE(samples.back().Showing);

  // OnIdle still writes to samples during the second run, so the old ones are cleared first. (110,
  // 20) is in the edit box, and (30, 100) is on the panel at the bottom, whose top is at 79.
  samples.clear();
  app.Script("move 110 20; wait 600; move 30 100; wait 10");
  form = vcl::Application->Create<TTestForm>();
  form->ShowModal();
  ASSERT_GE(samples.size(), 2u);
  bool editHint = false;
  for (const THintSample& s : samples) editHint |= s.Showing && s.Text == "Type a name";
  EXPECT_TRUE(editHint);
  EXPECT_FALSE(samples.back().Showing);  // the pointer left for the panel, which has no hint
}

TEST_F(FormTest, HintsOffInTheApplicationShowNone) {
  app.App->SetShowHint(false);
  bool any = false;
  app.App->OnIdle = [&] { any |= vcl::Application->HintWindow() && vcl::Application->HintWindow()->Showing(); };
  // The pointer rests on btnOne for 1000 ms, twice the usual pause, so a hint that was merely late
  // would be caught as well.
  app.Script("move 40 54; wait 1000");
  form->ShowModal();
  EXPECT_FALSE(any);
}

TEST_F(FormTest, ShowModalOfAVisibleFormIsRefused) {
  // The inner ShowModal throws inside the click handler, so the refusal arrives as a message box
  // like any other failure. The first run must go on undisturbed: Return closes the box and the
  // script then ends the run.
  form->btnOne->OnClick = [&](vcl::TObject*) { form->ShowModal(); };
  std::string shown;
  app.App->OnIdle = [&] {
    if (auto* box = dynamic_cast<vcl::TMessageForm*>(vcl::Application->ActiveForm())) shown = box->Message->Caption();
  };
  app.Script("key alt+o; key Return");
  form->ShowModal();
  EXPECT_EQ(shown, "Cannot make a visible window modal.");
}

// The application is built directly here, without the headless helper, so the display is chosen
// from the environment. Creating the form needs no display; only ShowModal opens one, which is why
// the error is expected there.
TEST(ApplicationDisplay, NoDisplayMeansAClearError) {
  setenv("VESPRA_BACKEND", "nonesuch", 1);
  TFakeServices fakes;
  vcl::TApplication application(fakes.Services);
  auto* form = application.Create<vcl::TForm>();
  try {
    form->ShowModal();
    FAIL() << "ShowModal ran without a display";
  } catch (const vcl::EDisplayError& e) {
    EXPECT_NE(std::string(e.what()).find("nonesuch"), std::string::npos) << e.what();
  }
  // The run that failed to start must not stay counted, or the next ShowModal would take itself
  // for a nested run.
  EXPECT_EQ(application.ModalLevel(), 0);
  // The variable belongs to the whole process and would otherwise reach the tests that run after
  // this one.
  unsetenv("VESPRA_BACKEND");
}

TEST(ApplicationDisplay, EachOutermostRunOpensAFreshDisplay) {
  // The headless backend with an empty script: each run opens it, finds no input, and ends.
  setenv("VESPRA_BACKEND", "headless", 1);
  setenv("VESPRA_INPUT", "", 1);
  {
    TFakeServices fakes;
    vcl::TApplication application(fakes.Services);
    auto* form = application.Create<vcl::TForm>();
    EXPECT_EQ(form->ShowModal(), vcl::mrNone);
    EXPECT_EQ(application.Display(), nullptr);  // closed with the run
    // The window went with its display, so the id has to return to 0. A stale id would make the
    // second run refer to a window that the new display has never had.
    EXPECT_EQ(form->WindowId(), 0u);
    EXPECT_EQ(form->ShowModal(), vcl::mrNone);
    EXPECT_EQ(application.Display(), nullptr);
  }
  unsetenv("VESPRA_BACKEND");
  unsetenv("VESPRA_INPUT");
}

}  // namespace
}  // namespace vespra::test
