// The headless input script (VESPRA_INPUT) as a tester may get it wrong. A bad step refuses the
// whole script with a message that names the step and says what is wrong, and nothing of it
// runs; input outside the window is delivered as it is, to be ignored by the controls.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/headless/HeadlessDisplay.h"

namespace vespra::test {
namespace {

using namespace display;

struct TBadScript {
  const char* Name;
  std::string Script;
  std::string Names;  // the message quotes this
};

class BadScript : public ::testing::TestWithParam<TBadScript> {};

TEST_P(BadScript, IsRefusedWithAMessageAndNothingRuns) {
  const TBadScript& c = GetParam();
  std::string error;
  EXPECT_EQ(ParseScript(c.Script, &error), std::nullopt);
  EXPECT_NE(error.find(c.Names), std::string::npos) << error;
  THeadlessDisplay display;
  std::string again;
  EXPECT_FALSE(display.AddScript("close; " + c.Script, &again));
  EXPECT_EQ(display.PendingSteps(), 0u);
  EXPECT_FALSE(again.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadScript,
    ::testing::Values(
        TBadScript{"UnknownStep", "frobnicate 1 2", "frobnicate"},
        TBadScript{"UnknownAfterGood", "key Tab; type 3/5/97; explode", "step 3"},
        TBadScript{"ClickWithoutY", "click 10", "click 10"},
        TBadScript{"ClickWithoutArguments", "click", "click"},
        TBadScript{"ClickTooMany", "click 1 2 3", "click 1 2 3"},
        TBadScript{"CoordinateNotANumber", "click ten 10", "ten"},
        TBadScript{"CoordinateOverflows", "move 99999999999999 1", "99999999999999"},
        TBadScript{"CoordinateFraction", "press 1.5 2", "1.5"},
        TBadScript{"KeyWithoutName", "key", "key"},
        TBadScript{"UnknownKey", "key NoSuchKey", "NoSuchKey"},
        TBadScript{"UnknownModifier", "key hyper+a", "hyper"},
        TBadScript{"ModifierWithoutKey", "key ctrl+", "ctrl+"},
        TBadScript{"WaitWithoutTime", "wait", "wait"},
        TBadScript{"WaitNegative", "wait -5", "-5"},
        TBadScript{"WaitOverflows", "wait 99999999999999999999", "99999999999999999999"},
        TBadScript{"ShotWithoutFile", "shot", "shot"},
        TBadScript{"TypeWithoutText", "type", "type"},
        TBadScript{"TypeInvalidUtf8", "type \xC3", "type"},
        TBadScript{"TypeOutsideCodePage", "type \xE2\x82\xAC\xE2\x98\x83", "type"},
        TBadScript{"CloseWithArgument", "close now", "close now"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A mouse step far outside the window reaches it with its coordinates as given.
TEST(ScriptCoordinates, OutsideTheWindowAreDeliveredAsGiven) {
  THeadlessDisplay display({640, 480});
  TWindowSpec params;
  params.Bounds = gfx::TRect::Sized(200, 99, 191, 160);
  const TWindowId w = display.OpenWindow(params);
  display.Show(w);
  ASSERT_TRUE(display.AddScript("click -1 -1; click 191 160; click -2147483648 2147483647; "
                                "dblclick 100000 -100000"));
  std::vector<std::pair<int, int>> downs;
  TEvent e;
  while (display.WaitEvent(e) == TWaitResult::Event)
    if (e.Type == TEventType::MouseDown) {
      EXPECT_EQ(e.Window, w);
      downs.emplace_back(e.X, e.Y);
    }
  const std::vector<std::pair<int, int>> expected = {
      {-1, -1}, {191, 160}, {-2147483648, 2147483647}, {100000, -100000}, {100000, -100000}};
  EXPECT_EQ(downs, expected);
}

// A megabyte of script: parsed whole, played to the end, and a bad step in it still named in a
// message short enough to read.
TEST(ScriptSize, OneMegabyteScriptRunsToTheEnd) {
  std::string script;
  while (script.size() < (1u << 20)) script += "key Tab; move 5 5\n";
  const auto steps = ParseScript(script, nullptr);
  ASSERT_TRUE(steps);
  THeadlessDisplay display({640, 480});
  TWindowSpec params;
  params.Bounds = gfx::TRect::Sized(0, 0, 100, 100);
  const TWindowId w = display.OpenWindow(params);
  display.Show(w);
  ASSERT_TRUE(display.AddScript(script));
  std::size_t moves = 0;
  TEvent e;
  while (display.WaitEvent(e) == TWaitResult::Event) moves += e.Type == TEventType::MouseMove;
  EXPECT_EQ(moves, steps->size() / 2);
}

TEST(ScriptSize, OneMegabyteStepIsRefusedWithAShortMessage) {
  const std::string huge = "type " + std::string(1u << 20, 'x');
  ASSERT_TRUE(ParseScript(huge, nullptr));  // long text is fine
  std::string error;
  EXPECT_EQ(ParseScript("frobnicate " + std::string(1u << 20, 'x'), &error), std::nullopt);
  EXPECT_NE(error.find("frobnicate"), std::string::npos);
  // The message is for a person: it names the step, it does not repeat a megabyte of it.
  EXPECT_LT(error.size(), 512u) << "a message of " << error.size() << " characters";
}

}  // namespace
}  // namespace vespra::test
