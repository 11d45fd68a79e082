#pragma once
// Where the date picker's controls stand in its client area, from its stored layout (the same in
// both editions): the points that headless scripts click.
#include <string>

namespace vespra::test {

// The centre of the grid's cell at `column` (0 to 6) and `row` (0, the header, to 6), as "X Y":
// the grid stands at 0, 24 with a 2-pixel border and cells of 26 x 14 between 1-pixel lines.
inline std::string CellPoint(int column, int row) {
  return std::to_string(2 + column * 27 + 13) + " " + std::to_string(24 + 2 + row * 15 + 7);
}

// The buttons, as "X Y".
inline const std::string kCloseButton = "32 148", kTodayButton = "96 148", kAboutButton = "160 148",
                         kYearPrevButton = "12 12", kMonthPrevButton = "36 12",
                         kMonthNextButton = "156 12", kYearNextButton = "180 12";

}  // namespace vespra::test
