// The month grid on its own: its layout agrees with the calendar for every week start, and it
// keeps to the calendar's range.
#include <gtest/gtest.h>

#include <cmath>

#include "picker/datetext/DateText.h"
#include "platform/vcl/Errors.h"
#include "platform/vcl/TCalendar.h"
#include "platform/vcl/TForm.h"
#include "tests/support/HeadlessApp.h"

namespace vespra::test {
namespace {

using namespace vcl;

using namespace datetext;
using win::EConvertError;

class TCalendarTest : public ::testing::Test {
 protected:
  TCalendarTest() {
    Form_ = App_.App->Create<TForm>();
    Grid_ = Form_->Create<TCalendar>();
    Grid_->SetParent(Form_);
    Grid_->SetBounds(0, 24, 193, 113);
    Grid_->OnChange = [this](TObject*) { ++Changes_; };
  }
  test::THeadlessApp App_;
  TForm* Form_;
  TCalendar* Grid_;
  int Changes_ = 0;
};

// Every day of every month of four centuries' worth of sample years stands once, in the column
// whose header names its weekday, in the rows below the header; the rest is blank.
TEST_F(TCalendarTest, LayoutAgreesWithTheCalendarForEveryWeekStart) {
  for (int year : {1, 2, 100, 1582, 1900, 1996, 1997, 2000, 2024, 9999})
    for (int month = 1; month <= 12; ++month)
      for (int week = 0; week < 9; ++week) {
        Grid_->SetStartOfWeek(week);
        Grid_->SetGridDate(*TryEncodeDateValue(std::uint16_t(year), std::uint16_t(month), 1));
        int seen = 0, expectedNext = 1;
        for (int row = 1; row < TCalendar::kRows; ++row)
          for (int column = 0; column < TCalendar::kColumns; ++column) {
            const int day = Grid_->DayAt(column, row);
            if (day == 0) continue;
            ASSERT_EQ(day, expectedNext++) << year << "-" << month << " week " << week;
            ++seen;
            const TDateTime date =
                *TryEncodeDateValue(std::uint16_t(year), std::uint16_t(month), std::uint16_t(day));
            const int weekday = WeekdayOf(date) - 1;
            ASSERT_EQ(((week % 7) + column) % 7, weekday) << year << "-" << month << "-" << day;
          }
        ASSERT_EQ(seen, MonthLength(year, month));
        ASSERT_EQ(Grid_->DayAt(Grid_->SelectedColumn(), Grid_->SelectedRow()), 1);
      }
}

TEST_F(TCalendarTest, CellSizeComesFromTheClientSize) {
  // 193 x 113 less the 2-pixel border on each side and six grid lines, divided by 7.
  EXPECT_EQ(Grid_->CellSize(), (gfx::TSize{26, 14}));
  Grid_->SetBounds(0, 0, 200, 100);
  EXPECT_EQ(Grid_->CellSize(), (gfx::TSize{27, 12}));
  int column = -1, row = -1;
  EXPECT_TRUE(Grid_->CellAt(2, 2, column, row));
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
  EXPECT_FALSE(Grid_->CellAt(1, 50, column, row));
  EXPECT_FALSE(Grid_->CellAt(199, 50, column, row));
}

TEST_F(TCalendarTest, SetGridDateFiresEveryTimeAndTakesTheWholeDay) {
  const TDateTime day = *TryEncodeDateValue(1997, 3, 5);
  Grid_->SetGridDate(day);
  Grid_->SetGridDate(day);
  EXPECT_EQ(Changes_, 2);
  Grid_->SetGridDate(day + 0.75);
  EXPECT_EQ(Grid_->GridDate(), day);
  // A value a hair below midnight counts as the next day, as the date text does.
  Grid_->SetGridDate(day + 1 - 1e-10);
  EXPECT_EQ(Grid_->GridDate(), day + 1);
}

// Outside 1 January 0001 to 31 December 9999 nothing changes and the date error is raised.
TEST_F(TCalendarTest, RefusesDatesOutsideTheCalendar) {
  const TDateTime start = *TryEncodeDateValue(1997, 3, 5);
  Grid_->SetGridDate(start);
  const int column = Grid_->SelectedColumn(), row = Grid_->SelectedRow();
  Changes_ = 0;
  for (TDateTime bad : {0.0, -1.0, double(kLastValidDay + 1), 1e300, -1e300, std::nan(""),
                        double(INFINITY)}) {
    EXPECT_THROW(Grid_->SetGridDate(bad), EConvertError) << bad;
    EXPECT_EQ(Grid_->GridDate(), start);
    EXPECT_EQ(Grid_->SelectedColumn(), column);
    EXPECT_EQ(Grid_->SelectedRow(), row);
  }
  EXPECT_EQ(Changes_, 0);
  Grid_->SetGridDate(1.0);
  EXPECT_NO_THROW(Grid_->StepYear(sdBack));
  EXPECT_THROW(Grid_->StepMonth(sdBack), EConvertError);
  EXPECT_EQ(Grid_->GridDate(), 1.0);
  Grid_->SetGridDate(double(kLastValidDay));
  EXPECT_THROW(Grid_->StepMonth(sdForward), EConvertError);
  EXPECT_THROW(Grid_->StepYear(sdForward), EConvertError);
  EXPECT_EQ(Grid_->GridDate(), double(kLastValidDay));
}

TEST_F(TCalendarTest, StoredWeekStartMustBeAWeekday) {
  const std::string layout =
      "object Form1: TForm\n  object Grid: TCalendar\n    StartOfWeek = 7\n  end\nend\n";
  TForm* form = App_.App->Create<TForm>();
  EXPECT_THROW(form->BuildFromText(layout), EReadError);
}

}  // namespace
}  // namespace vespra::test
