// Reading headless input scripts: what each step form becomes, and the error for each bad one.
#include <gtest/gtest.h>

#include "platform/display/headless/HeadlessDisplay.h"

namespace vespra::test {
namespace {

using namespace display;

using K = TScriptStep::TKind;

// Feeds scripts to ParseScript and checks the steps or the error that come back. Parse serves the
// tests of good scripts: it reports a refusal and then returns an empty list, so callers check the
// number of steps before they index into it. Tests of bad scripts call ParseScript themselves to
// compare the error text. The last test goes through a display, to show that a script is taken
// whole or not at all.
std::vector<TScriptStep> Parse(std::string_view script) {
  std::string error;
  auto steps = ParseScript(script, &error);
  EXPECT_TRUE(steps) << script << ": " << error;
  return steps ? *steps : std::vector<TScriptStep>{};
}

TEST(ScriptTest, KeyChordsGiveTheirVirtualKeyModifiersAndCharacter) {
  struct TCase {
    const char* Chord;
    std::uint16_t Key;
    unsigned Shift;
    unsigned char Char;
  };
  // Shift is filled in when the character needs it, so plus and shift+equal give the same step.
  // Ctrl with a letter types the letter's place in the alphabet, M being 13, but Ctrl with a digit
  // or with Alt types nothing. Accented letters have no virtual key, so Key is 0 and the character
  // alone identifies them. Their capitals follow the code page: ydiaeresis is 0xFF, and with Shift
  // it becomes 0x9F.
  const TCase cases[] = {
      {"Tab", vk::Tab, 0, 9},
      {"shift+Tab", vk::Tab, ssShift, 9},
      {"Return", vk::Return, 0, 13},
      {"Escape", vk::Escape, 0, 27},
      {"BackSpace", vk::Back, 0, 8},
      {"space", vk::Space, 0, ' '},
      {"plus", vk::OemPlus, ssShift, '+'},  // the shift level of the = key
      {"equal", vk::OemPlus, 0, '='},
      {"shift+equal", vk::OemPlus, ssShift, '+'},
      {"shift+minus", vk::OemMinus, ssShift, '_'},
      {"exclam", '1', ssShift, '!'},
      {"shift+1", '1', ssShift, '!'},
      {"quoteright", vk::OemQuote, 0, '\''},  // an old spelling of apostrophe
      {"minus", vk::OemMinus, 0, '-'},
      {"KP_Add", vk::Add, 0, '+'},
      {"Left", vk::Left, 0, 0},
      {"Prior", vk::Prior, 0, 0},
      {"Next", vk::Next, 0, 0},
      {"ctrl+Home", vk::Home, ssCtrl, 0},
      {"ctrl+End", vk::End, ssCtrl, 0},
      {"alt+F4", vk::F4, ssAlt, 0},
      {"F12", vk::F12, 0, 0},
      {"alt+c", 'C', ssAlt, 'c'},
      {"c", 'C', 0, 'c'},
      {"shift+c", 'C', ssShift, 'C'},
      {"C", 'C', ssShift, 'C'},      // an upper-case letter is typed with Shift
      {"ctrl+c", 'C', ssCtrl, 3},    // Ctrl with a letter types its control character
      {"control+shift+v", 'V', ssCtrl | ssShift, 22},
      {"ctrl+m", 'M', ssCtrl, 13},
      {"ctrl+1", '1', ssCtrl, 0},
      {"ctrl+alt+a", 'A', ssCtrl | ssAlt, 0},
      {"eacute", 0, 0, 0xE9},
      {"Eacute", 0, ssShift, 0xC9},
      {"shift+ydiaeresis", 0, ssShift, 0x9F},
      {"EuroSign", 0, 0, 0x80},
      {"U2039", 0, 0, 0x8B},         // a character with no keysym name but its number
      {"7", '7', 0, '7'},
      {"slash", vk::OemSlash, 0, '/'},
      {"Delete", vk::Delete, 0, 0},
  };
  for (const TCase& c : cases) {
    const auto steps = Parse(std::string("key ") + c.Chord);
    // The checks below index the first step, so a wrong count has to end the test here.
    ASSERT_EQ(steps.size(), 1u) << c.Chord;
    EXPECT_EQ(steps[0].Kind, K::Key) << c.Chord;
    EXPECT_EQ(steps[0].Key, c.Key) << c.Chord;
    EXPECT_EQ(steps[0].Shift, c.Shift) << c.Chord;
    EXPECT_EQ(steps[0].Char, c.Char) << c.Chord;
  }
}

TEST(ScriptTest, EveryStepFormIsRead) {
  const auto steps = Parse(
      "type 12/25/97; key Tab Return\n"
      "click 10 20;dblclick -5 300; press 1 2; move 3 4; release 5 6\n"
      "# a comment\n"
      "\n"
      "close; wait 250; shot out/a b.png; screen desk.png;;");
  // Each key name becomes a step of its own, so "key Tab Return" counts as two. The comment, the
  // blank line and the empty steps between semicolons add none.
  ASSERT_EQ(steps.size(), 12u);
  EXPECT_EQ(steps[0].Kind, K::Type);
  EXPECT_EQ(steps[0].Text, "12/25/97");
  EXPECT_EQ(steps[1].Key, vk::Tab);
  EXPECT_EQ(steps[2].Key, vk::Return);
  const K mouse[] = {K::Click, K::DblClick, K::Press, K::Move, K::Release};
  const int xy[][2] = {{10, 20}, {-5, 300}, {1, 2}, {3, 4}, {5, 6}};
  // Three steps come before the mouse steps: the typed text and the two keys.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(steps[3 + i].Kind, mouse[i]);
    EXPECT_EQ(steps[3 + i].X, xy[i][0]);
    EXPECT_EQ(steps[3 + i].Y, xy[i][1]);
  }
  EXPECT_EQ(steps[8].Kind, K::Close);
  EXPECT_EQ(steps[9].Kind, K::Wait);
  EXPECT_EQ(steps[9].Ms, 250u);
  EXPECT_EQ(steps[10].Kind, K::Shot);
  // A file name is the rest of the step, so the space in it is kept and does not start a second
  // argument.
  EXPECT_EQ(steps[10].Text, "out/a b.png");
  EXPECT_EQ(steps[11].Kind, K::Screen);
  EXPECT_EQ(steps[11].Text, "desk.png");
}

TEST(ScriptTest, TypedTextIsCodePage1252AndMayHoldEscapedSemicolons) {
  // After the C++ escapes the script holds a\;b\\c: the backslash keeps the semicolon from ending
  // the step, and a doubled backslash stands for one.
  const auto steps = Parse("type 25 déc. 1997 €; type a\\;b\\\\c");
  ASSERT_EQ(steps.size(), 2u);
  // The literal is split after \xE9 because the following c is a hexadecimal digit and would be
  // read as part of the escape.
  EXPECT_EQ(steps[0].Text, "25 d\xE9" "c. 1997 \x80");
  EXPECT_EQ(steps[1].Text, "a;b\\c");
}

TEST(ScriptTest, AnEmptyScriptHasNoSteps) {
  EXPECT_TRUE(Parse("").empty());
  // Blank steps and a comment that follows a semicolon are passed over without an error.
  EXPECT_TRUE(Parse(" ; \n\t;# nothing").empty());
}

TEST(ScriptTest, BadStepsAreNamedWithTheirReason) {
  struct TCase {
    const char* Script;
    const char* Error;
  };
  // Step numbers count only real steps: after a comment line and a blank line, "type a" is step 1
  // and "screen" is step 2. A number too large for an int is refused in the same words as one that
  // is no number. Text can fail in two ways: a lone \xC3 is a cut-off UTF-8 sequence, while
  // \xE2\x9C\x93 is well formed but has no place in the code page.
  const TCase cases[] = {
      {"jump 1 2", "step 1 'jump 1 2': unknown step 'jump'"},
      {"key Tab; click 1", "step 2 'click 1': click needs X and Y"},
      {"dblclick 1 2 3", "step 1 'dblclick 1 2 3': dblclick needs X and Y"},
      {"press x 2", "step 1 'press x 2': 'x' is not a whole number"},
      {"move 1 2.5", "step 1 'move 1 2.5': '2.5' is not a whole number"},
      {"release 99999999999 0", "step 1 'release 99999999999 0': '99999999999' is not a whole number"},
      {"type", "step 1 'type': type needs text"},
      {"type \xC3", "step 1 'type \xC3': the text is not valid UTF-8"},
      {"type \xE2\x9C\x93", "step 1 'type \xE2\x9C\x93': the text has a character that code page 1252 lacks"},
      {"key", "step 1 'key': key needs a key name"},
      {"key Tab Foo", "step 1 'key Tab Foo': unknown key 'Foo'"},
      {"key hyper+a", "step 1 'key hyper+a': unknown modifier 'hyper'"},
      {"key ctrl+", "step 1 'key ctrl+': 'ctrl+' names no key"},
      {"key F13", "step 1 'key F13': unknown key 'F13'"},
      {"key U2713", "step 1 'key U2713': unknown key 'U2713'"},  // not in code page 1252
      {"key U0007", "step 1 'key U0007': unknown key 'U0007'"},  // a control character
      {"close now", "step 1 'close now': close takes no arguments"},
      {"wait", "step 1 'wait': wait needs a number of milliseconds"},
      {"wait -5", "step 1 'wait -5': '-5' is not a number of milliseconds"},
      {"wait 1 2", "step 1 'wait 1 2': wait needs a number of milliseconds"},
      {"shot", "step 1 'shot': shot needs a file name"},
      {"# skipped\n\ntype a;screen", "step 2 'screen': screen needs a file name"},
      // A long step is quoted only in part, and not in the middle of a UTF-8 character.
      {"click 1 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\xC3\xA9\xC3\xA9xxxxxxxxx",
       "step 1 'click 1 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\xC3\xA9...': "
       "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\xC3\xA9\xC3\xA9xxxxxxx...' is not a whole number"},
  };
  for (const TCase& c : cases) {
    // A new string for each case, so that a message left from the case before cannot match.
    std::string error;
    EXPECT_FALSE(ParseScript(c.Script, &error)) << c.Script;
    EXPECT_EQ(error, c.Error) << c.Script;
  }
}

TEST(ScriptTest, ABadStepAddsNothingOfItsScript) {
  THeadlessDisplay display;
  std::string error;
  // The first step is good and the second lacks its Y. Nothing is pending afterwards, so the good
  // step was not queued ahead of the failure.
  EXPECT_FALSE(display.AddScript("type abc; click 1", &error));
  EXPECT_EQ(display.PendingSteps(), 0u);
  // The same display accepts the corrected script after the refusal, and then holds just its two
  // steps.
  EXPECT_TRUE(display.AddScript("type abc; click 1 1", &error));
  EXPECT_EQ(display.PendingSteps(), 2u);
}

}  // namespace
}  // namespace vespra::test
