// The dialog as its stored layout builds it in each edition: the frame, every control's place,
// size, tab position, font, caption, hint and picture, the header row, the edition's message,
// and the whole picture against reference PNGs. Compiled once per edition.
#include <gtest/gtest.h>

#include "PickerFixture.h"
#include "tests/support/ExpectedEdition.h"
#include "about/TAboutForm.h"
#include "editions/Edition.h"
#include "platform/vcl/TMessageForm.h"
#include "platform/vcl/TLabel.h"

namespace vespra::test {
namespace {

using about::TAboutForm;

using picker::TForm1;

class LookTest : public PickerFixture {};

TEST_F(LookTest, TheFrame) {
  TForm1& form = Open("12/25/97");
  EXPECT_EQ(form.Left(), 200);
  EXPECT_EQ(form.Top(), 99);
  // The client area is smaller than what stands on it: the right-hand controls end at 193 and the
  // bottom row at 161, so two columns and one row of pixels are cut off.
  EXPECT_EQ(form.ClientWidth(), 191);
  EXPECT_EQ(form.ClientHeight(), 160);
  EXPECT_EQ(form.BorderStyle(), vcl::bsDialog);
  EXPECT_EQ(form.BorderIcons(), vcl::TBorderIcons(vcl::biSystemMenu));
  EXPECT_EQ(form.Position(), vcl::poDesigned);
  EXPECT_EQ(form.Caption(), "Vespra");
  EXPECT_TRUE(form.KeyPreview());
  const vcl::TFont font = form.Font();
  EXPECT_EQ(font.Family, "System");
  EXPECT_EQ(font.PixelHeight, 13);
  EXPECT_FALSE(font.Bold);
  EXPECT_EQ(font.Color, vcl::clWindowText);
}

TEST_F(LookTest, EveryControlAsStored) {
  TForm1& form = Open("12/25/97");
  const TExpectedEdition& x = Expected();
  struct TRow {
    vcl::TControl* Control;
    std::string_view Class;
    int Left, Top, Width, Height;
    bool OwnFont;  // Arial 12 bold black, else the form's
    std::string_view Caption, Hint;
    bool ShowsHint;
  };
  // Neighbours share a one-pixel edge: btnYearPrev covers columns 0 to 24 and btnMonthPrev starts
  // at 24. The same holds downwards, where the calendar covers rows 24 to 136 and the bottom
  // buttons start at 136.
  const TRow rows[] = {
      {form.btnYearPrev, "TBitBtn", 0, 0, 25, 25, false, "", x.YearPrevHint, true},
      {form.btnMonthPrev, "TBitBtn", 24, 0, 25, 25, false, "", x.MonthPrevHint, true},
      {form.Edit1, "TEdit", 48, 0, 97, 25, false, "", x.EditHint, true},
      {form.btnMonthNext, "TBitBtn", 144, 0, 25, 25, false, "", x.MonthNextHint, true},
      {form.btnYearNext, "TBitBtn", 168, 0, 25, 25, false, "", x.YearNextHint, true},
      {form.Calendar1, "TCalendar", 0, 24, 193, 113, false, "", "", false},
      {form.btnClose, "TBitBtn", 0, 136, 65, 25, true, x.CloseCaption, x.CloseHint, true},
      {form.btnToday, "TButton", 64, 136, 65, 25, true, x.TodayCaption, x.TodayHint, true},
      {form.btnAbout, "TButton", 128, 136, 65, 25, true, x.AboutCaption, x.AboutHint, true},
  };
  for (const TRow& r : rows) {
    ASSERT_NE(r.Control, nullptr);
    SCOPED_TRACE(r.Control->Name());
    EXPECT_EQ(r.Control->ClassName(), r.Class);
    EXPECT_EQ(r.Control->BoundsRect(), gfx::TRect::Sized(r.Left, r.Top, r.Width, r.Height));
    EXPECT_EQ(r.Control->Parent(), &form);
    const vcl::TFont font = r.Control->Font();
    EXPECT_EQ(font.Family, r.OwnFont ? "Arial" : "System");
    EXPECT_EQ(font.PixelHeight, r.OwnFont ? 12 : 13);
    EXPECT_EQ(font.Bold, r.OwnFont);
    EXPECT_EQ(font.Color, vcl::clBlack);
    EXPECT_EQ(r.Control->Caption(), r.Caption);
    EXPECT_EQ(r.Control->Hint(), r.Hint);
    EXPECT_EQ(r.Control->ShowHint(), r.ShowsHint);
    EXPECT_TRUE(r.Control->Ctl3D());
  }
  // Comparing whole vectors checks the order and the number of tab stops at once. The order is not
  // that of the places: the edit comes first and the two backward buttons last.
  EXPECT_EQ(form.TabOrderList(),
            (std::vector<vcl::TControl*>{form.Edit1, form.Calendar1, form.btnClose, form.btnToday,
                                         form.btnAbout, form.btnMonthNext, form.btnYearNext,
                                         form.btnMonthPrev, form.btnYearPrev}));
  // No button is the default or the cancel button, and Close carries no modal result.
  for (vcl::TButton* b : {static_cast<vcl::TButton*>(form.btnClose), form.btnToday, form.btnAbout,
                          static_cast<vcl::TButton*>(form.btnMonthNext)}) {
    EXPECT_FALSE(b->Default());
    EXPECT_FALSE(b->Cancel());
    EXPECT_EQ(b->ModalResult(), vcl::mrNone);
  }
  // The loop names four buttons; null here also covers the three it leaves out, btnMonthPrev and
  // the year pair.
  EXPECT_EQ(form.DefaultButton(), nullptr);
  EXPECT_EQ(form.CancelButton(), nullptr);
  // The about component is the edition's, with its stored lines.
  ASSERT_NE(form.AboutBox, nullptr);
  EXPECT_EQ(form.AboutBox->Name(), editions::CurrentEdition().AboutComponentName);
  EXPECT_EQ(form.AboutBox->ClassName(), editions::CurrentEdition().AboutComponentClass);
  EXPECT_EQ(form.AboutBox->Version(), x.AboutVersion);
  EXPECT_EQ(form.AboutBox->ProductName(), "Vespra");
}

TEST_F(LookTest, ThePictures) {
  TForm1& form = Open("12/25/97");
  auto picture = [&](std::string_view name) { return App_->App->LoadPicture(name); };
  const std::pair<vcl::TBitBtn*, std::string_view> steps[] = {
      {form.btnMonthNext, "MONTHNEXT"},
      {form.btnYearNext, "YEARNEXT"},
      {form.btnMonthPrev, "MONTHPREV"},
      {form.btnYearPrev, "YEARPREV"},
  };
  for (const auto& [button, name] : steps) {
    SCOPED_TRACE(std::string(name));
    // Without this, a missing picture and an empty glyph would compare equal and the next line
    // would prove nothing.
    EXPECT_FALSE(picture(name).Empty());
    EXPECT_EQ(button->Glyph(), picture(name));
    EXPECT_EQ(button->Layout(), vcl::blGlyphBottom);
    EXPECT_EQ(button->Kind(), vcl::bkCustom);
  }
  EXPECT_EQ(form.btnClose->Kind(), vcl::bkClose);
  EXPECT_EQ(form.btnClose->Glyph(), picture("BBCLOSE"));
  EXPECT_EQ(form.btnClose->NumGlyphs(), 2);
  EXPECT_EQ(App_->App->Icon(), picture("MAINICON"));
}

TEST_F(LookTest, HeaderRowInTheOrderTheWeekStartGives) {
  const TExpectedEdition& x = Expected();
  for (int week = 0; week < 7; ++week) {
    TForm1& form = Open("12/25/97", std::uint16_t(week));
    // Row 0 is the header and DayAbbrevs starts with Sunday. For week 1, column 0 gives index 1,
    // Monday, and column 6 gives (1 + 6) % 7 = 0, so Sunday closes the row.
    for (int column = 0; column < 7; ++column)
      EXPECT_EQ(form.Calendar1->CellText(column, 0), x.DayAbbrevs[std::size_t((week + column) % 7)])
          << "week " << week << " column " << column;
    // Open overwrites Form_, so each dialog has to go before the next is built, or the application
    // would still own one that the fixture can no longer reach.
    DestroyForm();
  }
}

TEST_F(LookTest, TheRangeMessageInTheEditionsWords) {
  UseSettings("sShortDate=m/d/yyyy");
  TForm1& form = Open("12/31/9999");
  std::string message;
  // The message box is up only while Run is inside the modal loop, so its text is copied from the
  // idle handler.
  App_->App->OnIdle = [&] {
    if (auto* box = dynamic_cast<vcl::TMessageForm*>(App_->App->ActiveForm()))
      message = box->Text();
  };
  // The plus asks for a date after the last one that can be encoded and brings up the message,
  // Return dismisses it, and alt+F4 closes the picker with the text unchanged.
  Run("type +; key Return; key alt+F4");
  EXPECT_EQ(message, std::string(Expected().DateEncode) + ".");
  EXPECT_EQ(BufferText(), "12/31/9999");
  (void)form;
}

// About shows the edition's about dialog inside the picker's run, with the call's arguments.
TEST_F(LookTest, AboutShowsTheEditionsAboutDialog) {
  Open("12/25/97", 1, 0);
  std::string caption, comments, version;
  App_->App->OnIdle = [&] {
    auto* about = dynamic_cast<TAboutForm*>(App_->App->ActiveForm());
    // Idle can come many times while the dialog is up; the empty caption lets only the first pass
    // read it. The strings are copies, to be compared after Run has returned.
    if (about && caption.empty()) {
      caption = about->Caption();
      comments = about->Comments->Caption();
      version = about->Version->Caption();
      EXPECT_EQ(about->ClassName(), editions::CurrentEdition().AboutFormClass);
    }
  };
  // The click lands in the middle of btnAbout: 128 + 65 / 2 = 160 and 136 + 25 / 2 = 148. Return
  // then closes the about dialog and alt+F4 the picker.
  Run("click 160 148; key Return; key alt+F4");
  EXPECT_EQ(caption, std::string(Expected().AboutCaptionPrefix) + "Vespra");
  EXPECT_EQ(comments, "Init = (12/25/97, 1, False)");
  EXPECT_EQ(version, Expected().AboutVersion);
  EXPECT_EQ(BufferText(), "12/25/97");
}

// The whole dialog for week starts 0, 1 and 6, on 25 December 1997 with today (the 22nd) marked,
// at the scale the test runs at (the references of 1.5x and 2x are named so).
TEST_F(LookTest, MatchesTheReferencePictures) {
  // The week start moves the same Thursday between columns: the 25th stands in column 4 for week
  // 0, in 3 for week 1 and in 5 for week 6.
  for (std::uint16_t week : {0, 1, 6}) {
    SCOPED_TRACE(week);
    TForm1& form = Open("12/25/97", week);
    gfx::TFramebuffer picture;
    App_->App->OnIdle = [&] {
      // Each idle pass that finds a picture overwrites the copy, so the last one before the script
      // runs out is compared.
      if (const gfx::TFramebuffer* p = App_->Picture(form)) picture = *p;
    };
    Run("wait 10");
    // The handler refers to picture and form, which both end with this pass of the loop, so it is
    // taken off before DestroyForm.
    App_->App->OnIdle = nullptr;
    const gfx::TScale scale = App_->Display.Scale();
    ASSERT_EQ(picture.Width(), scale.Device(191));
    ASSERT_EQ(picture.Height(), scale.Device(160));
    const std::string ref = ReferencePicture(std::string(VESPRA_SOURCE_DIR) + "/tests/picker/ref/" +
                                                 std::string(Expected().Tag) + "_week" + std::to_string(week),
                                             scale);
    EXPECT_TRUE(MatchesReference(picture, ref, 24));
    DestroyForm();
  }
}

}  // namespace
}  // namespace vespra::test
