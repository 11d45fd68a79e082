/*
 * Checks how a date value becomes text, from single layout elements up to whole settings, and the
 * weekday header row of a month grid. Each test takes settings from SettingsOf, overrides the
 * layouts or separators it needs, and compares the rendered string byte for byte. FormatDateText
 * renders the short date layout held in the settings, while FormatDateLayout takes the layout as
 * an argument and reads the settings only for names, separators and the layouts that an element
 * refers to.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "EditionSettings.h"
#include "picker/datetext/DateText.h"

namespace vespra::test {
namespace {

using namespace datetext;

const TDateTime k5Mar1997 = *TryEncodeDateValue(1997, 3, 5);  // a Wednesday
const TDateTime k15Aug1997 = *TryEncodeDateValue(1997, 8, 15);  // a Friday
// A time of day is a fraction of a day added to the whole day number. These fractions are not
// exact in binary, so a sum may lie a hair beside the second it names.
constexpr double kHour = 1.0 / 24;
constexpr double kMinute = kHour / 60;
constexpr double kSecond = kMinute / 60;

std::string Short(std::string_view layout, char sep, TDateTime v) {
  TDateSettings s = SettingsOf(kUs);
  s.ShortDateLayout = layout;
  s.DateSepChar = sep;
  return FormatDateText(v, s);
}

// A slash in the layout stands for the separator, while a dot is copied as it is: "dd/MM/yy" with
// '.' and "dd.MM.yy" with '.' both give 05.03.97. Upper and lower case letters mean the same
// element.
TEST(FormatDateText, WorkedExamples) {
  struct Case { const char* layout; char sep; const char* text; };
  for (const Case c : {Case{"M/d/yy", '/', "3/5/97"},
                       {"m/d/yy", '/', "3/5/97"},
                       {"dd/MM/yyyy", '/', "05/03/1997"},
                       {"dd/mm/yy", '/', "05/03/97"},
                       {"dd.MM.yy", '.', "05.03.97"},
                       {"dd/MM/yy", '.', "05.03.97"},
                       {"yyyy-MM-dd", '-', "1997-03-05"},
                       {"ddd d mmm yyyy", '/', "Wed 5 Mar 1997"}})
    EXPECT_EQ(Short(c.layout, c.sep, k5Mar1997), c.text) << c.layout;
}

// The layout comes from the loader's defaults and not from the edition's string table, and m/d/yy
// shows no names, so the French settings give the same text.
TEST(FormatDateText, DefaultSettingsAreTheSameInBothEditions) {
  EXPECT_EQ(FormatDateText(k5Mar1997, SettingsOf(kUs)), "3/5/97");
  EXPECT_EQ(FormatDateText(k5Mar1997, SettingsOf(kFr)), "3/5/97");
}

TEST(FormatDateText, NamesOfBothEditions) {
  struct Case { const test::TExpectedEdition* names; const char* layout; std::string text; };
  for (const Case& c : {Case{&kUs, "dd mmm yyyy", "15 Aug 1997"},
                        {&kFr, "dd mmm yyyy", "15 Ao\xFB 1997"},
                        {&kUs, "dddd d mmmm", "Friday 15 August"},
                        {&kFr, "dddd d mmmm", "Vendredi 15 Ao\xFBt"}}) {
    TDateSettings s = SettingsOf(*c.names);
    s.ShortDateLayout = c.layout;
    EXPECT_EQ(FormatDateText(k15Aug1997, s), c.text) << c.layout;
  }
  // Every month and weekday name of both editions, through the elements that show them.
  for (const test::TExpectedEdition* names : {&kUs, &kFr}) {
    const TDateSettings s = SettingsOf(*names);
    for (int m = 1; m <= 12; ++m) {
      const TDateTime v = *TryEncodeDateValue(1997, static_cast<std::uint16_t>(m), 1);
      EXPECT_EQ(FormatDateLayout("mmm", v, s), names->MonthAbbrevs[m - 1]);
      EXPECT_EQ(FormatDateLayout("mmmm", v, s), names->MonthFullNames[m - 1]);
    }
    for (int d = 0; d < 7; ++d) {
      // Starting on a Sunday lines d up with the expected lists, which begin with Sunday: d = 2
      // gives 22 December 2026, a Tuesday, and index 2 is "Tue" or "Mar".
      const TDateTime v = *TryEncodeDateValue(2026, 12, 20) + d;  // a Sunday on
      EXPECT_EQ(FormatDateLayout("ddd", v, s), names->DayAbbrevs[d]);
      EXPECT_EQ(FormatDateLayout("dddd", v, s), names->DayFullNames[d]);
    }
  }
}

TEST(FormatDateLayout, Elements) {
  // Both separators differ from the '/' and ':' written in layouts, so an expected text shows
  // whether the character was replaced or merely copied.
  TDateSettings s = SettingsOf(kUs);
  s.DateSepChar = '-';
  s.TimeSepChar = '.';
  s.LongDateLayout = "mmmm d, yyyy";
  const TDateTime morning = k5Mar1997 + 9 * kHour + 7 * kMinute + 3 * kSecond;
  const TDateTime evening = k5Mar1997 + 21 * kHour + 45 * kMinute;
  struct Case { const char* layout; TDateTime value; const char* text; };
  // Meaning depends on neighbours. With morning at 9:07:03, mm after h is the minute, 07, but
  // after an intervening dd it is the month, 03. An hour run looks ahead for an am/pm marker, and
  // only the nearest run does: "h h a" at 21:45 gives 21 and then 9. In "'it''s'" the doubled
  // quote closes one literal and opens the next, so no apostrophe is written.
  for (const Case c : {
           Case{"d dd m mm", *TryEncodeDateValue(2001, 2, 3), "3 03 2 02"},
           {"y yy yyy yyyy yyyyy", *TryEncodeDateValue(2001, 2, 3), "01 01 2001 2001 2001"},
           {"yyyy", *TryEncodeDateValue(150, 7, 4), "0150"},
           {"mmmmmm", k5Mar1997, "March"},
           {"Dd", k5Mar1997, "55"},  // a change of case starts a new run
           {"ddddd", k5Mar1997, "3-5-97"},
           {"dddddd", k5Mar1997, "March 5, 1997"},
           {"/:", k5Mar1997, "-."},
           {"h:n:s", morning, "9.7.3"},
           {"hh:nn:ss", morning, "09.07.03"},
           {"h:mm", morning, "9.07"},             // m after h is the minute
           {"h 'x' mm", morning, "9 x 07"},       // quotes do not break that
           {"hh dd mm", morning, "09 05 03"},     // the letter met last is d: the month
           {"h:mm", evening, "21.45"},
           {"h:mm a/p", evening, "9.45 p"},       // an a after the run: 12-hour clock
           {"h:mm am/pm", morning, "9.07 am"},
           {"h:mm AM/PM", evening, "9.45 PM"},
           {"h:mm Am/pM", evening, "9.45 pM"},    // written as in the layout
           {"h AMPM", evening, "9 pm"},
           {"h ampm", k5Mar1997, "12 am"},        // midnight on the 12-hour clock
           {"h ampm", k5Mar1997 + 12 * kHour, "12 pm"},
           {"h 'a' h", evening, "21 a 21"},       // the quoted a does not count
           {"h h a", evening, "21 9 a"},          // only the run nearest the a
           {"abq", k5Mar1997, "abq"},             // lone a, unknown letters
           {"t", evening, "9.45 pm"},
           {"tt", morning, "9.07.03 am"},
           {"c", k5Mar1997, "3-5-97"},
           {"c", morning, "3-5-97 9.07.03 am"},
           {"c", k5Mar1997 + 0.4 * kSecond, "3-5-97"},  // below one whole second
           {"'it''s' \"q'\"", k5Mar1997, "its q'"},
           {"d 'unclosed", k5Mar1997, "5 unclosed"},
           {"x?!z", k5Mar1997, "x?!z"},
           {"", k5Mar1997, ""},
       })
    EXPECT_EQ(FormatDateLayout(c.layout, c.value, s), c.text) << c.layout;
}

// An explicit hour element writes midnight out, unlike the element c, which leaves the time off
// when it is below one second.
TEST(FormatDateLayout, TimeOfAWholeDayIsMidnight) {
  EXPECT_EQ(FormatDateLayout("M/d/yy h:mm", k5Mar1997, SettingsOf(kUs)), "3/5/97 0:00");
  EXPECT_EQ(FormatDateLayout("M/d/yy h:mm AMPM", k5Mar1997, SettingsOf(kUs)), "3/5/97 12:00 am");
}

// An empty layout is rendered as c, whose date part is the short layout, here empty. At midnight
// nothing remains; at noon c adds its blank and the long time, hence the leading space.
TEST(FormatDateText, EmptyShortLayoutWritesAsTheCurrentElement) {
  TDateSettings s = SettingsOf(kUs);
  s.ShortDateLayout = "";
  EXPECT_EQ(FormatDateText(k5Mar1997, s), "");
  EXPECT_EQ(FormatDateText(k5Mar1997 + 0.5, s), " 12:00:00 pm");
}

// The loader keeps 15 characters, which leaves a single y of the four. A lone y writes two digits,
// so the year shows as 97 and not 1997.
TEST(FormatDateText, LongShortLayoutIsCutWhenLoaded) {
  const TDateSettings s = SettingsOf(kUs, "[intl]\nsShortDate=dddd, dd MMMM yyyy\n");
  EXPECT_EQ(s.ShortDateLayout, "dddd, dd MMMM y");
  EXPECT_EQ(FormatDateText(k5Mar1997, s), "Wednesday, 05 March 97");
}

// A layout element that names a layout already being rendered appends nothing there, so each
// layout is rendered at most once on the way down and every rendering ends.
TEST(FormatDateText, SelfReferringLayoutsEnd) {
  struct Case { const char* shortLayout; const char* longLayout; const char* text; };
  // The third case, traced: the short layout opens the long one, which writes 5 and a blank, skips
  // ddddd because the short layout is still open, writes the second blank, skips itself, and
  // returns for the "!".
  for (const Case c : {Case{"d ddddd", "mmmm", "5 "},
                       {"d c", "mmmm", "5 "},
                       {"dddddd!", "d ddddd dddddd", "5  !"},
                       {"m dddddd", "d ddddd c", "3 5  "},
                       {"ddddd", "dddddd", ""}}) {
    TDateSettings s = SettingsOf(kUs);
    s.ShortDateLayout = c.shortLayout;
    s.LongDateLayout = c.longLayout;
    EXPECT_EQ(FormatDateText(k5Mar1997, s), c.text) << c.shortLayout << " / " << c.longLayout;
  }
  // The time layouts refer to each other the same way.
  TDateSettings s = SettingsOf(kUs);
  // At noon, t writes 12 and a blank, then tt opens the long layout. That writes minute 0 and two
  // blanks around its skipped elements, and the short layout adds a last blank, making three at
  // the end.
  s.ShortTimeLayout = "h tt t";
  s.LongTimeLayout = "n t tt";
  EXPECT_EQ(FormatDateLayout("t", k5Mar1997 + 0.5, s), "12 0   ");
}

TEST(FormatDateText, ResultIsCutAfter255Characters) {
  TDateSettings s = SettingsOf(kUs);
  s.LongDateLayout = std::string(40, 'x');
  const std::string layout(300, 'z');
  EXPECT_EQ(FormatDateLayout(layout, k5Mar1997, s).size(), kMaxDateText);
  EXPECT_EQ(FormatDateLayout(std::string(100, '/') + "yyyy", k5Mar1997, s), std::string(100, '/') + "1997");
  std::string many;
  for (int i = 0; i < 30; ++i) many += "dddddd ";
  // Each element expands to 40 characters plus a blank, so 30 of them would give 1230. The limit
  // thus also holds for text that comes from a nested layout, here cut inside the seventh copy.
  EXPECT_EQ(FormatDateLayout(many, k5Mar1997, s).size(), kMaxDateText);
  // The cut applies to the result and not to the layout: the opening quote writes nothing, so
  // cutting the layout to 255 characters would leave only 254 letters.
  EXPECT_EQ(FormatDateLayout("'" + std::string(400, 'q') + "'", k5Mar1997, s), std::string(255, 'q'));
}

// Values below day 1 decode to year 0, month 0, day 0: no name exists for them, and negative
// values have no time of day to show.
TEST(FormatDateLayout, ValuesBelowDayOneAreSafe) {
  const TDateSettings s = SettingsOf(kUs);
  // The four name elements write nothing, so the expected text has five blanks in a row. WeekdayOf
  // still gives 1 to 7 for such values, so a valid weekday number alone must not bring up a name.
  const char* layout = "[d/m/yy yyyy ddd dddd mmm mmmm h:nn:ss ampm]";
  for (double v : {0.0, -1.0, -0.75, -1e9})
    EXPECT_EQ(FormatDateLayout(layout, v, s), "[0/0/00 0000     12:00:00 am]") << v;
  // Day 0 still has a time of day when the value is positive: 0.75 is 18:00, whereas -0.75 above
  // shows midnight.
  EXPECT_EQ(FormatDateLayout(layout, 0.75, s), "[0/0/00 0000     6:00:00 pm]");
  EXPECT_EQ(FormatDateText(-5.0, s), "0/0/00");
}

TEST(FormatDateLayout, OddDoublesRenderWithoutCrashing) {
  const TDateSettings s = SettingsOf(kUs);
  EXPECT_EQ(FormatDateLayout("m/d/yyyy hh:nn", std::numeric_limits<double>::quiet_NaN(), s),
            "0/0/0000 00:00");
  // The year is held at 65535 and written with all five digits; yyyy sets a minimum width, not a
  // maximum.
  EXPECT_EQ(FormatDateLayout("m/d/yyyy", 1e300, s), "12/31/65535");
}

// The start day counts from 0 for Sunday, and start plus column wraps round after seven.
TEST(TDateSettings, HeaderRowOfTheMonthGrid) {
  const TDateSettings us = SettingsOf(kUs), fr = SettingsOf(kFr);
  struct Case { const TDateSettings* s; int start; const char* row; };
  for (const Case c : {Case{&us, 0, "Sun Mon Tue Wed Thu Fri Sat"},
                       {&us, 1, "Mon Tue Wed Thu Fri Sat Sun"},
                       {&us, 6, "Sat Sun Mon Tue Wed Thu Fri"},
                       {&fr, 0, "Dim Lun Mar Mer Jeu Ven Sam"},
                       {&fr, 1, "Lun Mar Mer Jeu Ven Sam Dim"},
                       {&fr, 6, "Sam Dim Lun Mar Mer Jeu Ven"}}) {
    std::string row;
    for (int col = 0; col < 7; ++col) row += (col ? " " : "") + HeaderDayAbbrev(*c.s, c.start, col);
    EXPECT_EQ(row, c.row) << c.start;
  }
  EXPECT_EQ(HeaderDayAbbrev(us, -1, 0), "Sat");
  // The largest int leaves 1 when divided by 7, so start and column together give 2, Tuesday.
  // Adding them as plain ints would overflow first, so each must be reduced or widened before the
  // sum.
  EXPECT_EQ(HeaderDayAbbrev(us, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()),
            "Tue");  // no overflow on the way
}

}  // namespace
}  // namespace vespra::test
