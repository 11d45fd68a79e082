#pragma once
// The month grid: 7 x 7 cells, a fixed header row of abbreviated weekday names and six week rows
// that show the month of GridDate, its day selected.
//
// The grid works with dates from 1 January 0001 to 31 December 9999. Every operation that would
// leave that range is refused whole: it raises EConvertError with the date-encode message of the
// application's date settings and changes nothing (date, selection and picture stay). The one
// exception is StepYear back in year 1, which does nothing at all.
//
// Picking raises a click, in this order: OnClick fires while GridDate is still the old date, then
// the grid takes the day of its selected cell; when that day differs, GridDate becomes it and
// OnChange fires. Clicks come from
//   - the mouse: a left press on a week row selects the day under the pointer (if the cell shows
//     one), the selection follows the pointer over day cells while the button is held, and the
//     release raises the click, also when the pressed cell was blank. A press on the header row,
//     and the second press of a double-click, raise nothing;
//   - the keyboard, with the focus in the grid: the arrows, Home and End (first and last column),
//     Page Up and Page Down (first and last week row), Ctrl+Home and Ctrl+End (top-left and
//     bottom-right week cell) aim at a cell of rows 1 to 6; the selection moves there when the
//     cell shows a day, and each key that aims at a different cell raises the click, also when
//     the selection cannot move.
#include <cstdint>
#include <optional>
#include <string>

#include "picker/datetext/DateTime.h"
#include "platform/vcl/TControl.h"
#include "platform/vcl/TServices.h"

namespace vespra::vcl {

// 0 = Sunday ... 6 = Saturday.
using TDayOfWeek = int;

enum TStepDirection { sdBack = -1, sdForward = 1 };

class TCalendar : public TControl {
 public:
  static constexpr int kColumns = 7;
  static constexpr int kRows = 7;  // the header row and six week rows

  // Starts at today's date (the application's clock), the week starting on Monday. Its names,
  // messages and today's mark come from the application's services, so a grid is made while an
  // application object exists (EInvalidOperation otherwise).
  explicit TCalendar(TComponent* AOwner);
  std::string_view ClassName() const override { return "TCalendar"; }

  // --- the date ---------------------------------------------------------------------------------
  // The grid's date, a whole day.
  datetext::TDateTime GridDate() const { return static_cast<datetext::TDateTime>(DayNumber_); }
  // GridDate becomes `value` (its whole day), the month is laid out again with that day selected,
  // then OnChange fires: every time, also when the date is the same. Outside the calendar:
  // EConvertError, nothing changes.
  void SetGridDate(datetext::TDateTime value);
  // The same day number in the next (sdForward) or previous (sdBack) month, or that month's last
  // day when it is shorter; through SetGridDate.
  void StepMonth(TStepDirection direction);
  // The same month and day a year on or back. From 29 February the grid first moves to
  // 28 February of the same year (OnChange fires), then changes the year (OnChange fires again).
  // Back in year 1 does nothing.
  void StepYear(TStepDirection direction);
  int Year() const;
  int Month() const;
  int Day() const;

  // --- the week ---------------------------------------------------------------------------------
  TDayOfWeek StartOfWeek() const { return StartOfWeek_; }
  // The weekday of the first column. Any value is taken modulo 7 (7 is Sunday again, 8 Monday),
  // and the header row and the week rows are both laid out from that one weekday. A change lays
  // the month out again (the selection returns to GridDate's day); it fires no event.
  void SetStartOfWeek(int value);

  // --- the cells --------------------------------------------------------------------------------
  // The day number a cell shows (1 to 31), or 0 for the header row and blank cells.
  int DayAt(int column, int row) const;
  // The text of a cell: the weekday abbreviation in row 0, the day number or nothing below.
  std::string CellText(int column, int row) const;
  // The selected cell (always a day cell).
  int SelectedColumn() const { return SelColumn_; }
  int SelectedRow() const { return SelRow_; }
  // The rectangle of a cell in client coordinates, and the cell at a client point (false when
  // the point is on no cell, such as a grid line or the border).
  gfx::TRect CellRect(int column, int row) const;
  bool CellAt(int x, int y, int& column, int& row) const;
  // Width and height of every cell: the inner client size less six grid lines, divided by 7.
  gfx::TSize CellSize() const;

  TNotifyEvent OnChange;

  bool Focusable() const override { return true; }

  static const TPropertyTable& PropertyTable();
  const TPropertyTable& Properties() const override { return PropertyTable(); }

  void Paint(gfx::TPainter& painter) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;
  void KeyDown(std::uint16_t& key, TShiftState shift) override;

 protected:
  // The width of the 3-D border around the cells.
  static constexpr int kBorder = 2;

 private:
  // Where the shown month lies in the grid, worked out once for a whole look at its cells.
  struct TMonthPlace {
    std::int64_t FirstDay;  // the day number of day 1
    int FirstColumn;        // the column of day 1
    int Length;             // days in the month
    // The day number a week cell shows (1 to Length), or 0.
    int DayAt(int column, int row) const;
  };
  TMonthPlace MonthPlace() const;
  // A cell's text: the header row's weekday abbreviation, and a day number in `digits`.
  const std::string& HeaderText(int column) const;
  static std::string_view DayText(int day, char (&digits)[2]);
  // Puts the selection on GridDate's day and repaints.
  void LayOut();
  // Moves the selection to a cell when it shows a day; true when it moved.
  bool SelectCell(int column, int row);
  // A pick: OnClick, then GridDate takes the selected cell's day.
  void ClickCell();
  const TServices& Services() const;
  // Today's day number by the application's clock, or nullopt when the clock is off the calendar.
  std::optional<std::int64_t> TodayNumber() const;
  // Raises EConvertError unless the date is within 1 January 0001 to 31 December 9999.
  void CheckInCalendar(std::uint16_t year, std::uint16_t month, std::uint16_t day) const;
  void CheckInCalendar(std::int64_t dayNumber) const;

  std::int64_t DayNumber_ = 1;
  TDayOfWeek StartOfWeek_ = 1;
  int SelColumn_ = 0, SelRow_ = 1;
  bool Tracking_ = false;  // the left button went down on a week row and is still held
};

}  // namespace vespra::vcl
