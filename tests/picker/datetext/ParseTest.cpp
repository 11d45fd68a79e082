#include <gtest/gtest.h>

#include <string>

#include "EditionSettings.h"
#include "picker/datetext/DateText.h"
#include "platform/win/Exception.h"

namespace vespra::test {
namespace {

using win::EConvertError;

using namespace datetext;

const win::TFixedClock k2026({2026, 12, 22});

TDateTime Date(int y, int m, int d) {
  return *TryEncodeDateValue(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                             static_cast<std::uint16_t>(d));
}

TDateSettings WithLayout(std::string_view layout, char sep = '/') {
  TDateSettings s = SettingsOf(kUs);
  s.ShortDateLayout = layout;
  s.DateSepChar = sep;
  return s;
}

struct ParseCase {
  const char* layout;
  std::string text;
  std::optional<TDateTime> value;  // nullopt: the text is not a valid date
};

void ExpectParses(const std::vector<ParseCase>& cases, const win::IClock& clock = k2026) {
  for (const ParseCase& c : cases)
    EXPECT_EQ(TryParseDateText(c.text, WithLayout(c.layout), clock), c.value)
        << "layout " << c.layout << ", text '" << c.text << "'";
}

TEST(ParseDateText, ThreeNumbers) {
  ExpectParses({
      {"m/d/yy", "3/5/97", Date(1997, 3, 5)},
      {"m/d/yy", "12/25/97", Date(1997, 12, 25)},
      {"m/d/yy", " 3 / 5 / 97 ", Date(1997, 3, 5)},
      {"m/d/yy", "03/05/1997", Date(1997, 3, 5)},
      {"m/d/yy", "2/29/92", Date(1992, 2, 29)},
      {"m/d/yy", "2/29/97", std::nullopt},
      {"m/d/yy", "13/1/97", std::nullopt},
      {"dd/MM/yyyy", "13/1/97", Date(1997, 1, 13)},
      {"dd/MM/yyyy", "5/3/97", Date(1997, 3, 5)},  // widths play no part in reading
      {"yy/MM/dd", "97/3/5", Date(1997, 3, 5)},
      {"yy/MM/dd", "3/5/97", std::nullopt},        // day 97
      {"m/d/yy", "1/1/100", Date(100, 1, 1)},
      {"m/d/yy", "1/1/9999", Date(9999, 1, 1)},
      {"m/d/yy", "12/31/9999", Date(9999, 12, 31)},
      {"m/d/yy", "1/1/10000", std::nullopt},       // digits stop at 1000, a 0 is left over
      {"m/d/yy", "0000000003/5/1997", Date(1997, 3, 5)},  // leading zeros do not count
      {"'y' d/m", "97/3/5", Date(1997, 3, 5)},     // the first d, m or y counts, quoted or not
      {"xyz", "97/3/5", Date(1997, 3, 5)},       // y first: year, month, day
      {"", "3/5/97", Date(1997, 3, 5)},            // no d, m or y: month first
      {"\"at\" h", "3/5/97", Date(1997, 3, 5)},
  });
}

// A two-digit year lies in the hundred years that end 20 years after the clock's year.
TEST(ParseDateText, TwoDigitYearsFollowTheClock) {
  ExpectParses({
      {"m/d/yy", "12/25/97", Date(1997, 12, 25)},
      {"m/d/yy", "1/1/26", Date(2026, 1, 1)},
      {"m/d/yy", "2/29/00", Date(2000, 2, 29)},
      {"m/d/yy", "1/1/0", Date(2000, 1, 1)},
      {"m/d/yy", "1/1/46", Date(2046, 1, 1)},
      {"m/d/yy", "1/1/47", Date(1947, 1, 1)},
      {"m/d/yy", "01/02/0097", Date(1997, 1, 2)},  // the value counts, not the digits written
  });
  const win::TFixedClock in1997({1997, 3, 5});
  ExpectParses({{"m/d/yy", "1/1/17", Date(2017, 1, 1)},
                {"m/d/yy", "1/1/18", Date(1918, 1, 1)},
                {"m/d/yy", "2/29/00", Date(2000, 2, 29)}},
               in1997);
  // A clock so early that the window would start before year 1 rejects such years.
  const win::TFixedClock inYear10({10, 1, 1});
  ExpectParses({{"m/d/yy", "1/1/30", Date(30, 1, 1)}, {"m/d/yy", "1/1/31", std::nullopt}},
               inYear10);
}

// Every date that the default layout writes from 1947 to 2046 reads back as itself.
TEST(ParseDateText, DefaultLayoutReadsItsOwnText) {
  const TDateSettings s = SettingsOf(kUs);
  for (TDateTime v = Date(1947, 1, 1); v <= Date(2046, 12, 31); v += 1) {
    const std::string text = FormatDateText(v, s);
    ASSERT_EQ(TryParseDateText(text, s, k2026), v) << text;
  }
}

// With four-digit years, every valid day from year 100 on reads back as itself (a smaller year
// is below 100 and so is read as a two-digit one).
TEST(ParseDateText, SweepOverEveryValidDayWithFourDigitYears) {
  TDateSettings s = SettingsOf(kUs);
  s.ShortDateLayout = "dd/mm/yyyy";
  for (TDateTime v = Date(100, 1, 1); v <= kLastValidDay; v += 1) {
    const std::string text = FormatDateText(v, s);
    ASSERT_EQ(TryParseDateText(text, s, k2026), v) << text;
  }
}

TEST(ParseDateText, TwoNumbersTakeTheClocksYear) {
  ExpectParses({
      {"m/d/yy", "3/5", Date(2026, 3, 5)},
      {"yy/MM/dd", "3/5", Date(2026, 3, 5)},
      {"dd/MM/yy", "3/5", Date(2026, 5, 3)},
      {"m/d/yy", " 2 / 29 ", std::nullopt},  // 2026 is not a leap year
  });
  ExpectParses({{"m/d/yy", "2/29", Date(2028, 2, 29)}}, win::TFixedClock({2028, 6, 1}));
}

TEST(ParseDateText, RejectsEverythingElse) {
  std::vector<ParseCase> cases;
  for (const char* text : {"", " ", "/", " / ", "//", "3", "3/", "3/5/", "3/5/97x", "3/5/97/1",
                           "3.5.97", "-3/5/97", "+3/5/97", "3/-5/97", "3\t/5/97", "\t3/5/97",
                           "Mar 5 1997", "3/5 97", "3//5", "x3/5/97", "3/5/97 x", "0/5/97",
                           "3/0/97", "3/32/97", "99999/1/1"})
    cases.push_back({"m/d/yy", text, std::nullopt});
  cases.push_back({"m/d/yy", std::string("3/5/97\0", 7), std::nullopt});
  ExpectParses(cases);
  // A blank separator never matches: blanks are skipped before it is looked for.
  EXPECT_FALSE(TryParseDateText("3 5 97", WithLayout("m d yy", ' '), k2026));
  EXPECT_EQ(TryParseDateText("3.5.97", WithLayout("m.d.yy", '.'), k2026), Date(1997, 3, 5));
  // A layout whose literal separator is not the date separator writes what it cannot read.
  const TDateSettings dots = WithLayout("dd.MM.yy", '/');
  EXPECT_EQ(FormatDateText(Date(1997, 3, 5), dots), "05.03.97");
  EXPECT_FALSE(TryParseDateText("05.03.97", dots, k2026));
}

TEST(ParseDateText, ReadsOnlyTheFirst255Characters) {
  const std::string padded = "3/5/97" + std::string(249, ' ');
  EXPECT_EQ(TryParseDateText(padded + "x", WithLayout("m/d/yy"), k2026), Date(1997, 3, 5));
  EXPECT_FALSE(TryParseDateText(padded.substr(1) + "x", WithLayout("m/d/yy"), k2026));
}

TEST(ParseDateText, FailureCarriesTheEditionsMessage) {
  struct Case { const test::TExpectedEdition* names; std::string text; std::string message; };
  for (const Case& c : {Case{&kUs, " 2/30/97 ", "' 2/30/97 ' is not a valid date"},
                        {&kFr, "garbage", "'garbage' n'est pas une date correcte"},
                        {&kUs, "", "'' is not a valid date"}}) {
    try {
      ParseDateText(c.text, SettingsOf(*c.names), k2026);
      ADD_FAILURE() << "no failure for '" << c.text << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // The message is cut at 255 characters, like every text.
  try {
    ParseDateText(std::string(300, 'x'), SettingsOf(kUs), k2026);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'" + std::string(254, 'x'));
  }
}

TEST(EncodeDateValue, RaisingFormCarriesTheEditionsMessage) {
  EXPECT_EQ(EncodeDateValue(9999, 12, 31, SettingsOf(kUs)), kLastValidDay);
  for (const test::TExpectedEdition* names : {&kUs, &kFr}) {
    try {
      EncodeDateValue(10000, 1, 1, SettingsOf(*names));
      ADD_FAILURE();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), names->DateEncode);
    }
  }
}

TEST(TodayDate, IsTheClocksDateAsAWholeDay) {
  EXPECT_EQ(TodayDate(SettingsOf(kUs), k2026), Date(2026, 12, 22));
  EXPECT_THROW(TodayDate(SettingsOf(kUs), win::TFixedClock({0, 0, 0})), EConvertError);
}

}  // namespace
}  // namespace vespra::test
