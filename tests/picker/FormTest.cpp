// The dialog's handlers, driven by real key and mouse events on the headless display, with a spy
// on the grid's events where their order and number matter.
#include <gtest/gtest.h>

#include "PickerFixture.h"
#include "about/TAboutForm.h"
#include "picker/datetext/DateText.h"
#include "platform/vcl/THintWindow.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMessageForm.h"

namespace vespra::test {
namespace {

using namespace datetext;
using about::TAboutForm;

using picker::TForm1;

TEST(CommentLine, JoinsTheCallsArguments) {
  struct TCase {
    std::string Text;
    std::uint16_t Week;
    bool Auto;
    std::string Line;
  };
  const TCase cases[] = {
      {"12/25/97", 1, false, "Init = (12/25/97, 1, False)"},
      {"12/25/97", 0, true, "Init = (12/25/97, 0, True)"},
      {"", 257, false, "Init = (, 257, False)"},
      {"x", 65535, true, "Init = (x, 65535, True)"},
      {std::string(255, 'a'), 6, false, ("Init = (" + std::string(255, 'a')).substr(0, 255)},
  };
  for (const TCase& c : cases) EXPECT_EQ(TForm1::CommentLine(c.Text, c.Week, c.Auto), c.Line);
}

class FormTest : public PickerFixture {};

TEST_F(FormTest, OpensOnTheCallersDate) {
  TForm1& form = Open("12/25/97", 0, 0);
  EXPECT_EQ(form.Calendar1->Year(), 1997);
  EXPECT_EQ(form.Calendar1->Month(), 12);
  EXPECT_EQ(form.Calendar1->Day(), 25);
  EXPECT_EQ(form.Calendar1->StartOfWeek(), 0);
  EXPECT_EQ(form.Calendar1->CellText(0, 0), "Sun");
  EXPECT_EQ(form.Edit1->Text(), "12/25/97");
  ASSERT_NE(form.AboutBox, nullptr);
  EXPECT_EQ(form.AboutBox->Comments(), "Init = (12/25/97, 0, False)");
  EXPECT_EQ(form.AboutBox->ProductName(), "Vespra");

  // While it runs: a modal dialog at 200, 99 with its client area of 191 x 160 (each scaled),
  // the focus in the date box with its text selected.
  bool looked = false;
  App_->App->OnIdle = [&] {
    if (std::exchange(looked, true)) return;
    const auto bounds = App_->Display.WindowBounds(form.WindowId());
    ASSERT_TRUE(bounds);
    const gfx::TScale scale = App_->Display.Scale();
    EXPECT_EQ(*bounds, gfx::TRect::Sized(scale.Device(200), scale.Device(99), scale.Device(191), scale.Device(160)));
    const auto window = App_->Display.WindowSpec(form.WindowId());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Title, "Vespra");
    EXPECT_TRUE(window->Modal);
    EXPECT_EQ(form.ActiveControl(), form.Edit1);
    EXPECT_EQ(form.Edit1->SelLength(), 8);
  };
  Run("close");
  EXPECT_TRUE(looked);
  EXPECT_EQ(BufferText(), "12/25/97");
  EXPECT_TRUE(form.BufferWritten());
}

TEST_F(FormTest, WeekStartOfTheCallReplacesTheStoredOne) {
  for (std::uint16_t week : {0, 1, 6, 257, 7, 13}) {
    TForm1& form = Open("11/15/97", week, 0);
    EXPECT_EQ(form.Calendar1->StartOfWeek(), (week & 0xFF) % 7) << week;
    // The header and the cells agree: 1 November 1997 is a Saturday.
    int column = 0;
    while (form.Calendar1->DayAt(column, 1) != 1) ++column;
    EXPECT_EQ(form.Calendar1->CellText(column, 0), "Sat") << week;
    DestroyForm();
  }
}

// The grid's events for each action: their number, their order and the dates they see.
TEST_F(FormTest, GridEventsOfEachAction) {
  struct TCase {
    const char* Name;
    std::string Text;
    std::string Script;
    std::vector<std::string> Events;
    std::string Box;
  };
  // March 1997 starts on a Saturday; with Sunday first the 5th stands in column 3 of row 2. The
  // focus starts in the date box, so a click anywhere first leaves it, and the box is parsed
  // (one change event for the date it holds) before the click does its own work.
  const TCase cases[] = {
      {"next year from 29 February", "2/29/2000", "click 180 12",
       {"change 2/29/2000", "change 2/28/2000", "change 2/28/2001"}, "2/28/2001"},
      {"previous year from 29 February", "2/29/2000", "click 12 12",
       {"change 2/29/2000", "change 2/28/2000", "change 2/28/1999"}, "2/28/1999"},
      {"next year, then next year again", "3/5/1997", "click 180 12; click 180 12",
       {"change 3/5/1997", "change 3/5/1998", "change 3/5/1999"}, "3/5/1999"},
      {"next month from 31 January", "1/31/1997", "click 156 12",
       {"change 1/31/1997", "change 2/28/1997"}, "2/28/1997"},
      {"previous month", "3/31/1997", "click 36 12", {"change 3/31/1997", "change 2/28/1997"},
       "2/28/1997"},
      {"Today", "3/5/1997", "click 96 148", {"change 3/5/1997", "change 12/22/1997"},
       "12/22/1997"},
      {"plus", "3/5/1997", "type +", {"change 3/6/1997"}, "3/6/1997"},
      {"minus", "3/5/1997", "type -", {"change 3/4/1997"}, "3/4/1997"},
      {"a click on the selected day", "3/5/1997", "click " + Cell(3, 2),
       {"change 3/5/1997", "click 3/5/1997"}, "3/5/1997"},
      {"a click on another day", "3/5/1997", "click " + Cell(4, 2),
       {"change 3/5/1997", "click 3/5/1997", "change 3/6/1997"}, "3/6/1997"},
      {"a double-click picks once", "3/5/1997", "dblclick " + Cell(4, 2),
       {"change 3/5/1997", "click 3/5/1997", "change 3/6/1997"}, "3/6/1997"},
      {"a click on a blank cell", "3/5/1997", "click " + Cell(0, 1),
       {"change 3/5/1997", "click 3/5/1997"}, "3/5/1997"},
      {"a click on the header row", "3/5/1997", "click " + Cell(4, 0), {"change 3/5/1997"},
       "3/5/1997"},
      {"Tab parses the box, Right picks the next day", "3/5/1997", "key Tab; key Right",
       {"change 3/5/1997", "click 3/5/1997", "change 3/6/1997"}, "3/6/1997"},
      {"Left in the first column picks nothing", "3/2/1997", "key Tab; key Left",
       {"change 3/2/1997"}, "3/2/1997"},
      {"Left onto a blank cell still clicks", "3/1/1997", "key Tab; key Left; key Left",
       {"change 3/1/1997", "click 3/1/1997", "click 3/1/1997"}, "3/1/1997"},
      {"a typed date, then a click on the grid", "3/5/1997",
       "type 4/10/1997; click " + Cell(3, 3),
       {"change 4/10/1997", "click 4/10/1997", "change 4/16/1997"}, "4/16/1997"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    UseSettings("sShortDate=m/d/yyyy");
    TForm1& form = Open(c.Text, 0, 0);
    TGridSpy spy(form);
    Run(c.Script);
    EXPECT_EQ(spy.Events, c.Events);
    EXPECT_EQ(form.Edit1->Text(), c.Box);
    DestroyForm();
  }
}

TEST_F(FormTest, TheDateBoxParsesWhenLeftAndOnEnter) {
  struct TCase {
    const char* Name;
    std::string Intl, Text, Script, Box;
  };
  const TCase cases[] = {
      {"an impossible date is dropped", "", "3/5/97", "type 2/30/97; key Tab", "3/5/97"},
      {"a valid date is taken in its standard form", "", "3/5/97", "type 07/04/1999; key Tab",
       "7/4/99"},
      {"Enter parses", "", "3/5/97", "type 07/04/1999; key Return", "7/4/99"},
      {"Enter drops what is not a date", "", "3/5/97", "type soon; key Return", "3/5/97"},
      {"a typed text stays while the box has the focus", "", "3/5/97", "type soon", "soon"},
      {"minus never reaches the box", "sDate=-\nsShortDate=m-d-yy", "12-25-97", "type -",
       "12-24-97"},
      {"a two-digit year of today's century reads back to itself", "", "", "key Tab",
       FormatDateText(*TryEncodeDateValue(1997, 12, 22), TDateSettings{})},
      {"a refused plus never reaches the box either", "sShortDate=m/d/yyyy", "12/31/9999",
       "type +; key Return", "12/31/9999"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    UseSettings(c.Intl);
    TForm1& form = Open(c.Text, 0, 0);
    Run(c.Script);
    EXPECT_EQ(form.Edit1->Text(), c.Box);
    EXPECT_EQ(App_->App->ModalLevel(), 0);
    DestroyForm();
  }
  // A date with "-" as its separator can still be pasted into the box.
  UseSettings("sDate=-\nsShortDate=m-d-yy");
  TForm1& form = Open("12-25-97", 0, 0);
  App_->Display.SetClipboardText("1-2-98");
  Run("key ctrl+v; key Tab");
  EXPECT_EQ(form.Edit1->Text(), "1-2-98");
  EXPECT_EQ(form.Calendar1->Month(), 1);
}

// The dialog reads and writes its date text by the settings and the clock of its application's
// services: a text without a year takes the clock's year, and Today is the clock's day.
TEST_F(FormTest, DateTextFollowsTheServicesSettingsAndClock) {
  UseSettings("sShortDate=dd mmm yyyy\nsDate=-");
  TForm1& form = Open("15-8");
  EXPECT_EQ(form.Edit1->Text(), "15 Aug 1997");
  App_->Clock.SetDate({2026, 12, 22});
  Run("click 96 148; close");
  EXPECT_EQ(BufferText(), "22 Dec 2026");
}

TEST_F(FormTest, YearBackInYearOneDoesNothing) {
  UseSettings("sShortDate=m/d/yyyy");
  TForm1& form = Open("3/5/1997", 0, 0);
  form.Calendar1->SetGridDate(*TryEncodeDateValue(1, 3, 5));
  // With the focus off the box, the click does not read "3/5/0001" back (as 2001).
  form.SetActiveControl(form.Calendar1);
  TGridSpy spy(form);
  bool message = false;
  App_->App->OnIdle = [&] { message |= App_->App->ModalLevel() > 1; };
  Run("click 12 12; key alt+F4");
  EXPECT_TRUE(spy.Events.empty());
  EXPECT_FALSE(message);
  EXPECT_EQ(BufferText(), "3/5/0001");
}

// A step past either end of the calendar shows the message box and changes nothing.
TEST_F(FormTest, StepsPastTheCalendarAreRefusedWhole) {
  struct TCase {
    const char* Name;
    int Year, Month, Day;
    std::string Script;
  };
  const TCase cases[] = {
      {"plus on 31 December 9999", 9999, 12, 31, "type +"},
      {"minus on 1 January 0001", 1, 1, 1, "type -"},
      {"next month in December 9999", 9999, 12, 15, "click 156 12"},
      {"previous month in January 0001", 1, 1, 15, "click 36 12"},
      {"next year in 9999", 9999, 6, 15, "click 180 12"},
      {"next year from 28 February 9999", 9999, 2, 28, "click 180 12"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    UseSettings("sShortDate=m/d/yyyy");
    TForm1& form = Open("3/5/1997", 0, 0);
    const TDateTime start = *TryEncodeDateValue(std::uint16_t(c.Year), std::uint16_t(c.Month),
                                                std::uint16_t(c.Day));
    form.Calendar1->SetGridDate(start);
    form.SetActiveControl(form.Calendar1);
    const std::string box = form.Edit1->Text();
    TGridSpy spy(form);
    std::string message, title;
    App_->App->OnIdle = [&] {
      auto* box = dynamic_cast<vcl::TMessageForm*>(App_->App->ActiveForm());
      if (box && message.empty()) {
        message = box->Text();
        title = box->Caption();
        EXPECT_EQ(box->Icon(), vcl::TMessageIcon::Stop);
      }
    };
    Run(c.Script + "; key Return");
    EXPECT_EQ(message, "Invalid argument to date encode.");
    EXPECT_EQ(title, "");
    EXPECT_TRUE(spy.Events.empty());
    EXPECT_EQ(form.Calendar1->GridDate(), start);
    EXPECT_EQ(form.Edit1->Text(), box);
    App_->App->OnIdle = nullptr;
    DestroyForm();
  }
}

// About runs the about dialog inside the picker's run, with the call's arguments in its comment
// line; the picker takes no input until it has closed, and goes on afterwards.
TEST_F(FormTest, AboutRunsNestedWithTheCommentLine) {
  TForm1& form = Open("12/25/97", 257, 256);
  std::string comments, caption;
  bool pickerTookInput = true;
  App_->App->OnIdle = [&] {
    auto* about = dynamic_cast<TAboutForm*>(App_->App->ActiveForm());
    if (about && comments.empty()) {
      comments = about->Comments->Caption();
      caption = about->Caption();
      pickerTookInput = App_->App->AcceptsInput(&form);
    }
  };
  Run("click 160 148; click " + Cell(0, 3) + "; key Return; click " + Cell(0, 4));
  EXPECT_EQ(comments, "Init = (12/25/97, 257, True)");
  EXPECT_EQ(caption, "About... Vespra");
  EXPECT_FALSE(pickerTookInput);
  // The click while the about dialog showed went to it; the one after it picked 22 December
  // (with Monday first, row 4 starts on it) and closed the picker.
  EXPECT_EQ(BufferText(), "12/22/97");
}

TEST_F(FormTest, HintsShowForButtonsAndTheBoxButNotTheGrid) {
  TForm1& form = Open("3/5/97");
  struct TCase {
    std::string Where, Hint;
  };
  const TCase cases[] = {
      {Centre(*form.btnToday), "Resets date on today"},
      {Centre(*form.Edit1), "+/- = next/previous day"},
      {"180 12", "Next Year"},
      {Cell(3, 3), ""},
  };
  std::string script;
  std::vector<std::string> seen;
  for (const TCase& c : cases) script += "move " + c.Where + "; wait 800; ";
  App_->App->OnIdle = [&] {
    vcl::THintWindow* hint = App_->App->HintWindow();
    const std::string text = hint && hint->Showing() ? hint->Text() : "";
    if (seen.empty() || seen.back() != text) seen.push_back(text);
  };
  Run(script);
  // Each hint hides as the pointer moves on; the grid brings none.
  EXPECT_EQ(seen, (std::vector<std::string>{"", "Resets date on today", "", "+/- = next/previous day",
                                            "", "Next Year", ""}));
}

// The picture the form presents while it runs.
gfx::TFramebuffer PictureWhileRunning(THeadlessApp& app, TForm1& form) {
  gfx::TFramebuffer picture;
  app.App->OnIdle = [&] {
    if (const gfx::TFramebuffer* p = app.Picture(form)) picture = *p;
  };
  app.Script("wait 10");
  form.ShowModal();
  app.App->OnIdle = nullptr;
  return picture;
}

// Today's cell is framed; the selection keeps its highlight when it is today.
TEST_F(FormTest, TodaysMarkLeavesTheSelectionVisible) {
  TForm1& form = Open("12/22/97", 0, 0);
  gfx::TFramebuffer shot = PictureWhileRunning(*App_, form);
  const gfx::TFramebuffer* picture = &shot;
  ASSERT_GT(picture->Width(), 0);
  // 22 December 1997 is a Monday: column 1 of row 4 with Sunday first. Its frame and its inside,
  // in the device pixels of the picture's scale.
  const gfx::TRect cell =
      form.Calendar1->CellRect(1, 4).Offset(form.Calendar1->Left(), form.Calendar1->Top());
  const gfx::TScale scale = App_->Display.Scale();
  const gfx::TPoint frame = scale.Device(gfx::TPoint{cell.Left, cell.Top + cell.Height() / 2});
  const gfx::TPoint inside = scale.Device(gfx::TPoint{cell.Left + 3, cell.Top + 3});
  EXPECT_EQ(picture->Pixel(frame.X, frame.Y), vcl::clRed);
  EXPECT_EQ(picture->Pixel(inside.X, inside.Y), vcl::clNavy);
  // Another day selected: the frame stays on today, the highlight moves.
  DestroyForm();
  TForm1& other = Open("12/25/97", 0, 0);
  shot = PictureWhileRunning(*App_, other);
  EXPECT_EQ(picture->Pixel(frame.X, frame.Y), vcl::clRed);
  EXPECT_EQ(picture->Pixel(inside.X, inside.Y), vcl::clWhite);
}

}  // namespace
}  // namespace vespra::test
