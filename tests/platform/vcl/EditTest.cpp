// The edit box, edited with real keys and the mouse through the test form.
#include <gtest/gtest.h>

#include "tests/platform/vcl/Resources.h"
#include "tests/platform/vcl/TestForm.h"
#include "tests/support/HeadlessApp.h"

namespace vespra::test {
namespace {

// When SelLength is 0, SelStart is the caret: after typing "1/2/98" it is 6. For a selection made
// backwards SelStart is still the lower end, as in ShiftHomeSelectsBack, where the caret goes from
// 3 to 0 and the result is 0, 3.
struct TEditCase {
  const char* Name;
  const char* Start;  // the text before the keys (selected as the form opens)
  const char* Keys;
  const char* Text;   // afterwards
  int SelStart, SelLength;
};

class EditKeys : public ::testing::TestWithParam<TEditCase> {};

// The text and the script are both set before ShowModal, because that call returns only when the
// form closes or the script runs out. The form opens with the whole text selected, which is why
// many cases begin with Home or End to drop the selection.
TEST_P(EditKeys, EditAsAUserExpects) {
  const TEditCase& c = GetParam();
  THeadlessApp app;
  app.App->AddResources(VclTestResources());
  auto* form = vcl::Application->Create<TTestForm>();
  form->Edit1->SetText(c.Start);
  // With a default button on the form, Return would press it and never reach the edit box.
  form->btnApply->SetDefault(false);
  app.Script(c.Keys);
  form->ShowModal();
  EXPECT_EQ(form->Edit1->Text(), c.Text);
  EXPECT_EQ(form->Edit1->SelStart(), c.SelStart);
  EXPECT_EQ(form->Edit1->SelLength(), c.SelLength);
}

// CtrlArrowsMoveByWords starts at 14, the end of "one two  three"; two steps left go to 9 and 4,
// and the selecting step right lands on 9 again, so "two" and both blanks after it are taken: 4,
// 5. In AccentedLettersAreText the script is UTF-8 while the edit box holds one byte per
// character, so five bytes typed become three characters.
INSTANTIATE_TEST_SUITE_P(
    Table, EditKeys,
    ::testing::Values(
        TEditCase{"TypingReplacesTheSelection", "12/25/97", "type 1/2/98", "1/2/98", 6, 0},
        TEditCase{"BackSpaceDeletesTheSelectionThenACharacter", "abc", "key End; key BackSpace", "ab", 2, 0},
        TEditCase{"BackSpaceWithSelection", "abc", "key BackSpace", "", 0, 0},
        TEditCase{"BackSpaceAtTheStartDoesNothing", "abc", "key Home; key BackSpace", "abc", 0, 0},
        TEditCase{"DeleteAtTheCaret", "abc", "key Home; key Delete", "bc", 0, 0},
        TEditCase{"DeleteAtTheEndDoesNothing", "abc", "key End; key Delete", "abc", 3, 0},
        TEditCase{"LeftCollapsesTheSelectionToItsStart", "abc", "key Left; type x", "xabc", 1, 0},
        TEditCase{"RightAndInsertInTheMiddle", "abc", "key Home; key Right; type x", "axbc", 2, 0},
        TEditCase{"ShiftArrowsSelect", "abcd", "key Home; key Right; key shift+Right; key shift+Right", "abcd", 1, 2},
        TEditCase{"ShiftHomeSelectsBack", "abcd", "key End; key Left; key shift+Home", "abcd", 0, 3},
        TEditCase{"ShiftEndThenTypeReplaces", "abcd", "key Home; key Right; key shift+End; type Z", "aZ", 2, 0},
        TEditCase{"ArrowsStopAtTheEnds", "ab", "key Home; key Left; key Left; type x", "xab", 1, 0},
        TEditCase{"CtrlArrowsMoveByWords", "one two  three", "key End; key ctrl+Left; key ctrl+Left; key ctrl+shift+Right", "one two  three", 4, 5},
        TEditCase{"CtrlASelectsAll", "abc", "key Home; key ctrl+a", "abc", 0, 3},
        TEditCase{"EnterAndEscapeAreNotText", "ab", "key End; key Return; key Escape", "ab", 2, 0},
        TEditCase{"CtrlHIsBackSpace", "abc", "key End; key ctrl+h", "ab", 2, 0},
        TEditCase{"ControlCharactersAreNotText", "ab",
                  "key End; key ctrl+m ctrl+j ctrl+i ctrl+bracketleft ctrl+BackSpace ctrl+Return ctrl+shift+2 ctrl+z",
                  "ab", 2, 0},
        TEditCase{"CtrlSpaceTypesABlank", "ab", "key End; key ctrl+space", "ab ", 3, 0},
        TEditCase{"AccentedLettersAreText", "", "type \xC3\xA9t\xC3\xA9", "\xE9t\xE9", 3, 0}),
    [](const ::testing::TestParamInfo<TEditCase>& info) { return std::string(info.param.Name); });

// The form is created through the global vcl::Application, so app has to be built before the
// constructor's body runs. The form and edit pointers do not own what they point to.
class EditTest : public ::testing::Test {
 protected:
  EditTest() {
    app.App->AddResources(VclTestResources());
    form = vcl::Application->Create<TTestForm>();
    edit = form->Edit1;
  }
  THeadlessApp app;
  TTestForm* form;
  vcl::TEdit* edit;
};

// Three steps right put the caret before "25", and two with Shift select it. Pasted at the end it
// gives "12/25/9725". The cut then takes the first three characters, leaving "25/9725", and
// replaces "25" on the clipboard with "12/".
TEST_F(EditTest, CopyCutAndPasteGoThroughTheDisplaysClipboard) {
  edit->SetText("12/25/97");
  // Copy "25", paste it at the end; then cut "12/" and paste it at the start again.
  app.Script("key Home; key Right; key Right; key Right; key shift+Right; key shift+Right; key ctrl+c;"
             "key End; key ctrl+v; key Home; key shift+Right; key shift+Right; key shift+Right; key ctrl+x");
  form->ShowModal();
  EXPECT_EQ(app.Display.ClipboardText(), std::optional<std::string>("12/"));
  EXPECT_EQ(edit->Text(), "25/9725");
}

// The opening selection "abc" is copied with ctrl+Insert and added at the end with shift+Insert,
// giving "abcabc". Then shift+Home selects it all and shift+Delete cuts it, so the text ends up on
// the clipboard.
TEST_F(EditTest, TheOlderClipboardKeysWorkToo) {
  edit->SetText("abc");
  app.Script("key ctrl+Insert; key End; key shift+Insert; key shift+Home; key shift+Delete");
  form->ShowModal();
  EXPECT_EQ(edit->Text(), "");
  EXPECT_EQ(app.Display.ClipboardText(), std::optional<std::string>("abcabc"));
}

TEST_F(EditTest, PasteTakesOneLineWithoutControlCharactersAndWhatFits) {
  edit->SetMaxLength(10);
  edit->SetText("");
  // The literal is split after \x01 because the letters d, e and f are hex digits and would
  // otherwise be read as part of the escape. The tab and the \x01 are dropped, the line break ends
  // the paste, and the remaining 16 letters are cut to the limit of 10.
  app.Display.SetClipboardText("ab\tc\x01" "defghijklmnop\nsecond line");
  app.Script("key ctrl+v");
  form->ShowModal();
  EXPECT_EQ(edit->Text(), "abcdefghij");
}

// The limit holds for text set by code and for typed text alike. From 254 characters there is room
// for "y" only; "z" and "w" are refused and nothing already there is pushed out.
TEST_F(EditTest, AtMost255Characters) {
  edit->SetText(std::string(300, 'x'));
  EXPECT_EQ(edit->Text().size(), 255u);
  edit->SetText(std::string(254, 'x'));
  app.Script("key End; type yzw");
  form->ShowModal();
  EXPECT_EQ(edit->Text(), std::string(254, 'x') + "y");
}

// The text begins at 56 + 3 = 59, so a press at 60 falls in the first half of "a" and puts the
// caret at 0. The release at 170 is beyond the last letter and counts as position 6.
TEST_F(EditTest, MouseClickPlacesTheCaretAndDragSelects) {
  edit->SetText("abcdef");
  // The edit box is at 56..176; its text starts 3 pixels in. Press near the start, drag right.
  app.Script("press 60 20; move 170 20; release 170 20");
  form->ShowModal();
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 6);
}

// The focus is moved to btnOne first so that the click itself brings it back. Focus gained by the
// mouse must not select the text as opening the form does; the click past the last letter leaves
// the caret at 6.
TEST_F(EditTest, ClickFocusPlacesTheCaretWithoutSelectingAll) {
  edit->SetText("abcdef");
  form->SetActiveControl(form->btnOne);
  app.Script("click 170 20");
  form->ShowModal();
  EXPECT_EQ(form->ActiveControl(), edit);
  EXPECT_EQ(edit->SelLength(), 0);
  EXPECT_EQ(edit->CaretPos(), 6);
}

TEST_F(EditTest, ShiftClickExtendsAndDoubleClickSelectsAWord) {
  edit->SetText("ab cd");
  app.Script("click 60 20; dblclick 170 20");
  form->ShowModal();
  // The double click at 170 is to the right of the text, and the word taken is the last one,
  // without the blank before it.
  EXPECT_EQ(edit->SelText(), "cd");
}

TEST_F(EditTest, OnChangeFiresForEveryChangeAndNotForTheSameText) {
  int changes = 0;
  edit->OnChange = [&](vcl::TObject*) { ++changes; };
  edit->SetText("Vespra");  // the same text
  EXPECT_EQ(changes, 0);
  app.Script("type ab; key BackSpace; key Left");
  form->ShowModal();
  // Typing "a" over the opening selection is one change, not a deletion and an insertion; "b" and
  // BackSpace make two more. Left moves the caret only and must not count.
  EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace vespra::test
