/*
 * Keeps the date as one whole day number and works out the month, the column of its first day and
 * the selected cell from it. LayOut puts the selection back on the date and must follow a change
 * of the day number or of the week's start. Input works the other way round: it moves the
 * selection first, and ClickCell then makes the selected day the date, so the two may differ while
 * the mouse is held. Changes from code go through SetGridDate, which checks before it stores
 * anything.
 */
#include "platform/vcl/TCalendar.h"

#include <algorithm>

#include "picker/datetext/DateSettings.h"
#include "picker/datetext/DateText.h"
#include "platform/vcl/ClassRegistry.h"
#include "platform/vcl/Errors.h"
#include "platform/vcl/LayoutReader.h"
#include "platform/vcl/TApplication.h"
#include "platform/win/Exception.h"

namespace vespra::vcl {

using datetext::DayNumberOf;
using datetext::DecodeDayNumber;
using datetext::MonthLength;
using datetext::TDateParts;
using datetext::TDateTime;
using datetext::TryEncodeDateValue;
using datetext::WeekdayOf;
using win::EConvertError;

namespace {

const TClassRegistrar<TCalendar> registrar("TCalendar");

// Today's mark: a frame around the cell, in a colour that stands out both on the white cells and
// on the selected cell's highlight, so that it never hides which day is selected.
constexpr TColor kTodayFrame = clRed;
constexpr TColor kGridLine = clSilver;

// The % operator keeps the sign of its left side, so 7 is added before the second division: -1
// gives -1, then 6.
int Modulo7(int v) { return ((v % 7) + 7) % 7; }

// The font of the header row: the grid's own, or the largest smaller size at which every weekday
// name fits its cell, so that no name is cut and the row keeps one size.
TFont HeaderFont(const TCalendar& grid, TFont font, int width) {
  // At this size the search ends even if a name is still too wide, and a font that is already this
  // small or smaller is returned unchanged.
  constexpr int kSmallest = 8;
  auto fits = [&] {
    for (int column = 0; column < TCalendar::kColumns; ++column)
      if (gfx::MeasureText(font, grid.CellText(column, 0)).Width > width) return false;
    return true;
  };
  while (font.PixelHeight > kSmallest && !fits()) --font.PixelHeight;
  return font;
}

}  // namespace

TCalendar::TCalendar(TComponent* AOwner) : TControl(AOwner) {
  SetBounds(0, 0, 320, 120);
  SetTabStop(true);
  SetColor(clWindow);
  // A clock that gives a date outside the calendar leaves the grid on day 1 rather than failing
  // the form that holds it.
  DayNumber_ = TodayNumber().value_or(1);
  // Needs the day number set above; the selection is derived from it.
  LayOut();
}

const TPropertyTable& TCalendar::PropertyTable() {
  static const TPropertyTable table(
      &TControl::PropertyTable(),
      {
          Property<TCalendar>("StartOfWeek",
                              [](TCalendar& c, const TLayoutValue& v, TLayoutReader&) {
                                // A layout may only give 0 to 6, while a call from code may pass
                                // any integer and has it reduced modulo 7.
                                c.SetStartOfWeek(int(v.AsInteger(0, 6)));
                              }),
          Property<TCalendar>("OnChange", [](TCalendar& c, const TLayoutValue& v, TLayoutReader& r) {
            c.OnChange = r.Handler<TNotifyEvent>(v);
          }),
      });
  return table;
}

// --- the date -----------------------------------------------------------------------------------

int TCalendar::Year() const { return DecodeDayNumber(DayNumber_).Year; }
int TCalendar::Month() const { return DecodeDayNumber(DayNumber_).Month; }
int TCalendar::Day() const { return DecodeDayNumber(DayNumber_).Day; }

const TServices& TCalendar::Services() const {
  if (!Application) throw EInvalidOperation("There is no application object");
  return Application->Services();
}

std::optional<std::int64_t> TCalendar::TodayNumber() const {
  const win::TLocalDate today = Services().Clock.LocalDate();
  const std::optional<TDateTime> date = TryEncodeDateValue(today.Year, today.Month, today.Day);
  if (!date) return std::nullopt;
  return DayNumberOf(*date);
}

void TCalendar::CheckInCalendar(std::int64_t dayNumber) const {
  // Day 1 is 1 January 0001, so the 0 that StepMonth gets when it goes back from January of year 1
  // is refused here.
  if (dayNumber < 1 || dayNumber > datetext::kLastValidDay)
    throw EConvertError(Services().DateSettings.DateEncodeMessage);
}

void TCalendar::CheckInCalendar(std::uint16_t year, std::uint16_t month, std::uint16_t day) const {
  if (!TryEncodeDateValue(year, month, day))
    throw EConvertError(Services().DateSettings.DateEncodeMessage);
}

void TCalendar::SetGridDate(TDateTime value) {
  const std::int64_t day = DayNumberOf(value);
  // The check comes before the first assignment, so a refused date leaves the date and the
  // selection as they were.
  CheckInCalendar(day);
  DayNumber_ = day;
  LayOut();
  // Fires last, so a handler reads the new date with its cell already selected.
  if (OnChange) OnChange(this);
}

void TCalendar::StepMonth(TStepDirection direction) {
  const TDateParts now = DecodeDayNumber(DayNumber_);
  // The last day of this month and one more (forward), or the first day and one less (back).
  const std::int64_t edge = direction == sdForward
                                ? DayNumber_ - now.Day + MonthLength(now.Year, now.Month) + 1
                                : DayNumber_ - now.Day;
  CheckInCalendar(edge);
  const TDateParts target = DecodeDayNumber(edge);
  // From 31 January in a common year this gives min(31, 28) = 28. The 31 is not remembered:
  // another step forward leads to 28 March.
  const int day = std::min<int>(now.Day, MonthLength(target.Year, target.Month));
  SetGridDate(*TryEncodeDateValue(target.Year, target.Month, std::uint16_t(day)));
}

void TCalendar::StepYear(TStepDirection direction) {
  const TDateParts now = DecodeDayNumber(DayNumber_);
  if (direction == sdBack && now.Year == 1) return;
  const int year = now.Year + int(direction);
  // The whole step is checked before its first half (29 to 28 February) moves anything.
  const std::uint16_t day = now.Month == 2 && now.Day == 29 ? 28 : now.Day;
  // The clamp keeps the narrowing to 16 bits from wrapping round to a valid year. A step on from
  // 9999 arrives as 10000 and is refused.
  CheckInCalendar(std::uint16_t(std::clamp(year, 0, 65535)), now.Month, day);
  if (day != now.Day) SetGridDate(*TryEncodeDateValue(now.Year, now.Month, day));
  // Year, month and day were fixed before the first OnChange, so a handler that moves the date
  // during it does not alter where the step ends.
  SetGridDate(*TryEncodeDateValue(std::uint16_t(year), now.Month, day));
}

// --- the week -----------------------------------------------------------------------------------

void TCalendar::SetStartOfWeek(int value) {
  const TDayOfWeek v = Modulo7(value);
  if (v == StartOfWeek_) return;
  StartOfWeek_ = v;
  // Only the columns shift, not the date. A selection that was moved but not yet picked goes back
  // to the date's cell.
  LayOut();
}

TCalendar::TMonthPlace TCalendar::MonthPlace() const {
  const TDateParts now = DecodeDayNumber(DayNumber_);
  const std::int64_t first = DayNumber_ - now.Day + 1;
  const int weekday = WeekdayOf(static_cast<TDateTime>(first)) - 1;  // 0 = Sunday
  // With weeks from Monday (1), a month that begins on a Wednesday (3) has day 1 in column 2; one
  // that begins on a Sunday (0) gets Modulo7(-1) = 6, the last column.
  return {first, Modulo7(weekday - StartOfWeek_), MonthLength(now.Year, now.Month)};
}

int TCalendar::TMonthPlace::DayAt(int column, int row) const {
  if (column < 0 || column >= kColumns || row < 1 || row >= kRows) return 0;
  // With day 1 in column 2, the cell at column 2, row 1 gives 1, and column 0, row 2 gives 7 + 0 -
  // 2 + 1 = 6. Cells before the first day come out as 0 or less and those after the last day above
  // Length; both count as blank.
  const int day = (row - 1) * kColumns + column - FirstColumn + 1;
  return day >= 1 && day <= Length ? day : 0;
}

void TCalendar::LayOut() {
  const TMonthPlace month = MonthPlace();
  // Counts cells from the top left of the week rows. With day 1 in column 2, the 15th has index
  // 16, so column 2, row 3. The largest index is 6 + 30 = 36, which still falls in row 6, the last
  // one.
  const int index = month.FirstColumn + int(DayNumber_ - month.FirstDay);
  SelColumn_ = index % kColumns;
  SelRow_ = 1 + index / kColumns;
  Invalidate();
}

// --- the cells ----------------------------------------------------------------------------------

int TCalendar::DayAt(int column, int row) const { return MonthPlace().DayAt(column, row); }

const std::string& TCalendar::HeaderText(int column) const {
  return datetext::HeaderDayAbbrev(Services().DateSettings, StartOfWeek_, column);
}

// The returned view points into the caller's buffer and is valid only as long as that is. Two
// characters are enough because a day never exceeds 31.
std::string_view TCalendar::DayText(int day, char (&digits)[2]) {
  if (day < 10) {
    digits[0] = char('0' + day);
    return {digits, 1};
  }
  digits[0] = char('0' + day / 10);
  digits[1] = char('0' + day % 10);
  return {digits, 2};
}

std::string TCalendar::CellText(int column, int row) const {
  if (row == 0) {
    if (column < 0 || column >= kColumns) return {};
    return HeaderText(column);
  }
  char digits[2];
  const int day = DayAt(column, row);
  // The text is copied into a string because the view points at the local buffer.
  return day ? std::string(DayText(day, digits)) : std::string();
}

gfx::TSize TCalendar::CellSize() const {
  const int innerWidth = std::max(0, Width() - 2 * kBorder);
  const int innerHeight = std::max(0, Height() - 2 * kBorder);
  // At 320 x 120 the inner area is 316 x 116, which gives cells of 44 x 15. The division leaves 2
  // pixels over at the right and 5 at the bottom, and Paint fills them with the grid's colour. A
  // control too small for its lines gets cells of size 0, not negative ones.
  return {std::max(0, (innerWidth - (kColumns - 1)) / kColumns),
          std::max(0, (innerHeight - (kRows - 1)) / kRows)};
}

gfx::TRect TCalendar::CellRect(int column, int row) const {
  const gfx::TSize cell = CellSize();
  // Each step is one cell and its grid line: with cells 44 wide, column 1 starts at 2 + 45 = 47.
  return gfx::TRect::Sized(kBorder + column * (cell.Width + 1), kBorder + row * (cell.Height + 1),
                           cell.Width, cell.Height);
}

bool TCalendar::CellAt(int x, int y, int& column, int& row) const {
  const gfx::TSize cell = CellSize();
  // Points before the border are refused here because integer division rounds towards zero and
  // would put x = 1 in column 0. The outputs are written only on success.
  if (cell.Width <= 0 || cell.Height <= 0 || x < kBorder || y < kBorder) return false;
  // A grid line belongs to the cell before it, so that the pointer never falls between cells.
  const int c = (x - kBorder) / (cell.Width + 1), r = (y - kBorder) / (cell.Height + 1);
  if (c >= kColumns || r >= kRows) return false;
  column = c;
  row = r;
  return true;
}

bool TCalendar::SelectCell(int column, int row) {
  // Refuses the header row as well as blank cells, since DayAt gives 0 for both. The date itself
  // is not touched here.
  if (DayAt(column, row) == 0) return false;
  if (column != SelColumn_ || row != SelRow_) {
    SelColumn_ = column;
    SelRow_ = row;
    Invalidate();
  }
  return true;
}

void TCalendar::ClickCell() {
  TControl::Click();
  // The selection is read only after the click handlers have run. If one of them set a new date,
  // the selection was laid out again, the day matches and nothing more changes.
  const int day = DayAt(SelColumn_, SelRow_);
  if (day == 0 || day == Day()) return;
  const std::optional<TDateTime> picked =
      TryEncodeDateValue(std::uint16_t(Year()), std::uint16_t(Month()), std::uint16_t(day));
  if (!picked) return;
  DayNumber_ = DayNumberOf(*picked);
  LayOut();
  if (OnChange) OnChange(this);
}

// --- input --------------------------------------------------------------------------------------

void TCalendar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TControl::MouseDown(button, shift, x, y);
  // The second press of a double-click picks nothing, and its release raises no click.
  Tracking_ = false;
  if (button != TMouseButton::Left || (shift & ssDouble)) return;
  int column = 0, row = 0;
  if (!CellAt(x, y, column, row) || row == 0) return;
  Tracking_ = true;
  // The result is ignored on purpose: a press on a blank cell keeps tracking, so the pointer can
  // still be dragged to a day.
  SelectCell(column, row);
}

void TCalendar::MouseMove(TShiftState shift, int x, int y) {
  TControl::MouseMove(shift, x, y);
  int column = 0, row = 0;
  // Over blank cells, the header or the outside the selection stays on the last day it reached.
  if (Tracking_ && CellAt(x, y, column, row)) SelectCell(column, row);
}

void TCalendar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TControl::MouseUp(button, shift, x, y);
  if (button != TMouseButton::Left || !Tracking_) return;
  // Cleared before the click, so that mouse moves arriving while a handler runs no longer drag the
  // selection. The release point is not tested: the last selected day is picked even when the
  // button comes up outside.
  Tracking_ = false;
  ClickCell();
}

void TCalendar::DblClick() {
  Tracking_ = false;
  TControl::DblClick();
}

void TCalendar::KeyDown(std::uint16_t& key, TShiftState shift) {
  TControl::KeyDown(key, shift);
  const bool ctrl = (shift & ssCtrl) != 0;
  int column = SelColumn_, row = SelRow_;
  switch (key) {
    case display::vk::Left: --column; break;
    case display::vk::Right: ++column; break;
    case display::vk::Up: --row; break;
    case display::vk::Down: ++row; break;
    case display::vk::Home:
      column = 0;
      if (ctrl) row = 1;
      break;
    case display::vk::End:
      column = kColumns - 1;
      if (ctrl) row = kRows - 1;
      break;
    case display::vk::Prior: row = 1; break;
    case display::vk::Next: row = kRows - 1; break;
    // Other keys leave before the key is cleared, so they remain available to the caller.
    default: return;
  }
  key = 0;
  column = std::clamp(column, 0, kColumns - 1);
  // Starts at 1 to keep the header row out of reach. Nothing wraps: Left in column 0 stays there,
  // and the next test then ends the key without a click.
  row = std::clamp(row, 1, kRows - 1);
  if (column == SelColumn_ && row == SelRow_) return;
  // If the target is blank the selection stays put, and ClickCell normally raises just the click
  // because the day is unchanged.
  SelectCell(column, row);
  ClickCell();
}

// --- painting -----------------------------------------------------------------------------------

void TCalendar::Paint(gfx::TPainter& painter) {
  const gfx::TRect all = ClientRect();
  const gfx::TRect inner = all.Inflate(-kBorder);
  const gfx::TSize cell = CellSize();
  // The cells and the grid lines between them; the grid's own colour shows around them. Each
  // pixel is painted once: the cells and lines are not painted over the background first.
  const gfx::TRect grid = gfx::TRect::Sized(kBorder, kBorder, kColumns * (cell.Width + 1) - 1,
                                            kRows * (cell.Height + 1) - 1)
                              .Intersect(inner);
  // A control too small for any cell area is filled in one go; otherwise four strips fill what
  // lies around the grid.
  if (grid.Empty()) {
    painter.FillRect(all, Color());
  } else {
    painter.FillRect({all.Left, all.Top, all.Right, grid.Top}, Color());
    painter.FillRect({all.Left, grid.Bottom, all.Right, all.Bottom}, Color());
    painter.FillRect({all.Left, grid.Top, grid.Left, grid.Bottom}, Color());
    painter.FillRect({grid.Right, grid.Top, all.Right, grid.Bottom}, Color());
  }
  if (Ctl3D())
    painter.SunkenBorder(all);
  else
    painter.FrameRect(all, clBlack);
  // Cuts everything below at the inner edge, so that cells in a very small control cannot paint
  // over the border drawn above.
  painter.Push(0, 0, inner);
  for (int line = 0; line < kColumns - 1; ++line) {
    const int x = kBorder + line * (cell.Width + 1) + cell.Width;
    painter.FillRect({x, grid.Top, x + 1, grid.Bottom}, kGridLine);
  }
  for (int line = 0; line < kRows - 1; ++line) {
    const int y = kBorder + line * (cell.Height + 1) + cell.Height;
    painter.FillRect({grid.Left, y, grid.Right, y + 1}, kGridLine);
  }

  // Day numbers start at 1, so 0 matches no cell and an unusable clock date simply leaves out
  // today's frame.
  const std::int64_t today = TodayNumber().value_or(0);
  const TMonthPlace month = MonthPlace();
  const TFont font = Font();
  // Two pixels less than the cell, which leaves one on each side for the raised bevel.
  const TFont headerFont = HeaderFont(*this, font, cell.Width - 2);
  TFont selectedFont = font;
  selectedFont.Color = clHighlightText;
  constexpr unsigned kCellText = gfx::tfCenter | gfx::tfVCenter;
  for (int column = 0; column < kColumns; ++column) {
    const gfx::TRect r = CellRect(column, 0);
    painter.FillRect(r, clBtnFace);
    painter.Bevel(r, gfx::TBevel::Raised);
    const std::string& text = HeaderText(column);
    if (!text.empty()) painter.PaintText(r, text, headerFont, kCellText);
  }
  for (int row = 1; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const gfx::TRect r = CellRect(column, row);
      const bool selected = column == SelColumn_ && row == SelRow_;
      // Filled before the test for a blank cell, because the background fill above left the cell
      // area out.
      painter.FillRect(r, selected ? clHighlight : Color());
      const int day = month.DayAt(column, row);
      if (day == 0) continue;
      char digits[2];
      painter.PaintText(r, DayText(day, digits), selected ? selectedFont : font, kCellText);
      if (month.FirstDay + day - 1 == today) painter.FrameRect(r, kTodayFrame);
      // One pixel further in than today's frame, so both can be seen when today is the selected
      // day.
      if (selected && Focused()) painter.FocusRect(r.Inflate(-1));
    }
  painter.Pop();
}

}  // namespace vespra::vcl
