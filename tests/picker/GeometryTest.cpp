// The date picker's geometry at several scales: the window's place and size, every control's
// device rectangle, and, in the picture itself, the grid's cells meeting their lines without a
// gap and the one-unit overlaps of neighbouring buttons drawn as one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PickerFixture.h"
#include "platform/vcl/Graphics.h"

namespace vespra::test {
namespace {

using picker::TForm1;

gfx::TScale Scale(int quarters) { return *gfx::TScale::FromQuarters(quarters); }

class GeometryTest : public PickerFixture {
 protected:
  // Opens the dialog at a scale on 5 March 1997 (today, 22 December, is not in the month, and
  // the focus is in the date box, so no cell has a mark) and keeps its picture and its window.
  void OpenAt(gfx::TScale scale) {
    UseScale(scale);
    TForm1& form = Open("3/5/97");
    App_->App->OnIdle = [&] {
      if (const gfx::TFramebuffer* p = App_->Picture(form)) Picture = *p;
      if (const auto b = App_->Display.WindowBounds(form.WindowId())) Window = *b;
    };
    Run("wait 10");
  }

  // The runs of one colour along a row (or a column) of the picture from `from` to `to`, as
  // "colour:length" words.
  std::string Runs(bool across, int fixed, int from, int to, const std::vector<std::pair<gfx::TRgb, char>>& names) {
    std::string out;
    char last = 0;
    int length = 0;
    auto flush = [&] {
      if (length) out += (out.empty() ? "" : " ") + std::string(1, last) + ":" + std::to_string(length);
    };
    for (int i = from; i < to; ++i) {
      const gfx::TRgb c = across ? Picture.Pixel(i, fixed) : Picture.Pixel(fixed, i);
      char name = '?';
      for (const auto& [colour, letter] : names)
        if (colour == c) name = letter;
      if (name != last) {
        flush();
        last = name;
        length = 0;
      }
      ++length;
    }
    flush();
    return out;
  }

  gfx::TFramebuffer Picture;
  gfx::TRect Window;
};

TEST_F(GeometryTest, TheWindowAtEachScale) {
  struct TCase {
    int Quarters;
    gfx::TRect Window;  // the frame's corner, and the client area's size
  };
  const TCase cases[] = {
      {4, gfx::TRect::Sized(200, 99, 191, 160)},  {5, gfx::TRect::Sized(250, 124, 239, 200)},
      {6, gfx::TRect::Sized(300, 149, 287, 240)}, {7, gfx::TRect::Sized(350, 173, 334, 280)},
      {8, gfx::TRect::Sized(400, 198, 382, 320)}, {12, gfx::TRect::Sized(600, 297, 573, 480)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Quarters);
    OpenAt(Scale(c.Quarters));
    EXPECT_EQ(Window, c.Window);
    EXPECT_EQ(Picture.Width(), c.Window.Width());
    EXPECT_EQ(Picture.Height(), c.Window.Height());
    DestroyForm();
  }
}

TEST_F(GeometryTest, EveryControlsDeviceRectangle) {
  TForm1& form = Open("3/5/97");
  struct TRow {
    vcl::TControl* Control;
    gfx::TRect AtOneAndAHalf, AtTwo;
  };
  const TRow rows[] = {
      {form.btnYearPrev, {0, 0, 38, 38}, {0, 0, 50, 50}},
      {form.btnMonthPrev, {36, 0, 74, 38}, {48, 0, 98, 50}},
      {form.Edit1, {72, 0, 218, 38}, {96, 0, 290, 50}},
      {form.btnMonthNext, {216, 0, 254, 38}, {288, 0, 338, 50}},
      {form.btnYearNext, {252, 0, 290, 38}, {336, 0, 386, 50}},
      {form.Calendar1, {0, 36, 290, 206}, {0, 48, 386, 274}},
      {form.btnClose, {0, 204, 98, 242}, {0, 272, 130, 322}},
      {form.btnToday, {96, 204, 194, 242}, {128, 272, 258, 322}},
      {form.btnAbout, {192, 204, 290, 242}, {256, 272, 386, 322}},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Control->Name());
    const gfx::TPoint at = r.Control->FormOrigin();
    const gfx::TRect layout = gfx::TRect::Sized(at.X, at.Y, r.Control->Width(), r.Control->Height());
    EXPECT_EQ(Scale(6).Device(layout), r.AtOneAndAHalf);
    EXPECT_EQ(Scale(8).Device(layout), r.AtTwo);
  }
}

// Along each week row and each column the cells and the grid lines take turns with no pixel of
// anything else between them, each cell and each line exactly as wide as its scaled edges make it.
TEST_F(GeometryTest, TheGridsCellsMeetItsLinesWithoutGaps) {
  for (int quarters : {4, 5, 6, 7, 8, 12}) {
    SCOPED_TRACE(quarters);
    const gfx::TScale scale = Scale(quarters);
    OpenAt(scale);
    const vcl::TCalendar& grid = *Form_->Calendar1;
    auto deviceCell = [&](int column, int row) {
      return scale.Device(grid.CellRect(column, row).Offset(grid.Left(), grid.Top()));
    };
    // Cells are white, or navy where selected; the lines between them silver.
    const std::vector<std::pair<gfx::TRgb, char>> names = {
        {vcl::clWhite, 'c'}, {vcl::clNavy, 'c'}, {vcl::clSilver, 'l'}};
    for (int row = 1; row < vcl::TCalendar::kRows; ++row) {
      const gfx::TRect first = deviceCell(0, row), last = deviceCell(6, row);
      std::string expected;
      for (int column = 0; column < 7; ++column) {
        const gfx::TRect cell = deviceCell(column, row);
        expected += (column ? " " : "") + std::string("c:") + std::to_string(cell.Width());
        if (column < 6) expected += " l:" + std::to_string(deviceCell(column + 1, row).Left - cell.Right);
      }
      // The cells' first device row, above their text.
      EXPECT_EQ(Runs(true, first.Top, first.Left, last.Right, names), expected) << "row " << row;
    }
    for (int column = 0; column < 7; ++column) {
      const gfx::TRect top = deviceCell(column, 1), bottom = deviceCell(column, 6);
      std::string expected;
      for (int row = 1; row < 7; ++row) {
        const gfx::TRect cell = deviceCell(column, row);
        expected += (row > 1 ? " " : "") + std::string("c:") + std::to_string(cell.Height());
        if (row < 6) expected += " l:" + std::to_string(deviceCell(column, row + 1).Top - cell.Bottom);
      }
      EXPECT_EQ(Runs(false, top.Left, top.Top, bottom.Bottom, names), expected) << "column " << column;
    }
    DestroyForm();
  }
}

// Neighbouring buttons overlap by one unit: their outlines are one black line of that unit's
// device pixels, with the right button's light bevel and the left one's shadow on either side.
TEST_F(GeometryTest, OverlapsAreOneLine) {
  struct TOverlap {
    int Edge, Y;  // the shared unit's column, and a row through both buttons, in layout units
  };
  const TOverlap overlaps[] = {{24, 12}, {168, 12}, {64, 148}, {128, 148}};
  for (int quarters : {4, 6, 7, 8, 12}) {
    SCOPED_TRACE(quarters);
    const gfx::TScale scale = Scale(quarters);
    OpenAt(scale);
    const std::vector<std::pair<gfx::TRgb, char>> names = {
        {vcl::clGray, 'd'}, {vcl::clBlack, 'k'}, {vcl::clWhite, 'w'}};
    for (const TOverlap& o : overlaps) {
      SCOPED_TRACE(o.Edge);
      auto width = [&](int from, int to) { return std::to_string(scale.Device(to) - scale.Device(from)); };
      EXPECT_EQ(Runs(true, scale.Device(o.Y), scale.Device(o.Edge - 2), scale.Device(o.Edge + 3), names),
                "d:" + width(o.Edge - 2, o.Edge) + " k:" + width(o.Edge, o.Edge + 1) + " w:" + width(o.Edge + 1, o.Edge + 3));
    }
    DestroyForm();
  }
}

}  // namespace
}  // namespace vespra::test
