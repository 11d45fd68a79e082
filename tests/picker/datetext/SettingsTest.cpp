/*
 * Checks how the [intl] profile text and an edition's string table are turned into date settings.
 * The profile supplies separators, layouts and the am/pm texts, and the table supplies names and
 * messages; LoadDateSettings merges the two, filling gaps with defaults and cutting long texts.
 * Most tests go through SettingsOf, which builds a complete table, while the last one calls the
 * loader directly with a sparse table.
 */
#include <gtest/gtest.h>

#include "EditionSettings.h"
#include "picker/datetext/DateSettings.h"

namespace vespra::test {
namespace {

using namespace datetext;

TEST(LoadDateSettings, DefaultsWithoutAnyIntlKey) {
  // A key counts only inside [intl]: the sDate=- under [other] must not replace the slash, and
  // text without any section is ignored.
  for (const char* ini : {"", "[other]\nsDate=-\n", "junk"}) {
    const TDateSettings s = SettingsOf(kUs, ini);
    EXPECT_EQ(s.DateSepChar, '/');
    EXPECT_EQ(s.ShortDateLayout, "m/d/yy");
    EXPECT_EQ(s.LongDateLayout, "mmmm d, yyyy");
    EXPECT_EQ(s.TimeSepChar, ':');
    EXPECT_EQ(s.AmText, "am");
    EXPECT_EQ(s.PmText, "pm");
    EXPECT_EQ(s.ShortTimeLayout, "h:mm AMPM");
    EXPECT_EQ(s.LongTimeLayout, "h:mm:ss AMPM");
  }
}

TEST(LoadDateSettings, ReadsAndCutsTheIntlKeys) {
  const TDateSettings s = SettingsOf(kUs,
                                    "[intl]\n"
                                    "sDate=.-\n"  // only the first character is read
                                    "sShortDate=dd.MM.yyyy\n"
                                    "sLongDate=dddd, d. mmmm yyyy 'und noch viel mehr'\n"
                                    "sTime=h\n"
                                    "s1159=vormittags\n"
                                    "s2359=\"  nm \"\n"
                                    "iTLZero=1\n"
                                    "iTime=1\n");
  EXPECT_EQ(s.DateSepChar, '.');
  EXPECT_EQ(s.ShortDateLayout, "dd.MM.yyyy");
  // The cut at 31 characters falls inside the quoted literal and leaves it unclosed. The formatter
  // accepts that and takes the rest of the layout as literal text.
  EXPECT_EQ(s.LongDateLayout, "dddd, d. mmmm yyyy 'und noch vi");
  EXPECT_EQ(s.TimeSepChar, 'h');
  EXPECT_EQ(s.AmText, "vormitt");
  // The quotes around the profile value are removed, but the blanks inside them are kept.
  EXPECT_EQ(s.PmText, "  nm ");
  // The time layouts are assembled from two numbers: iTLZero=1 doubles the h, and iTime=1 selects
  // the 24-hour clock, which drops the AMPM part.
  EXPECT_EQ(s.ShortTimeLayout, "hh:mm");
  EXPECT_EQ(s.LongTimeLayout, "hh:mm:ss");
}

// A key that is present but empty differs from a missing one: texts become empty instead of taking
// their default. A separator is a single character and cannot be empty, so it falls back.
TEST(LoadDateSettings, EmptyValuesGiveEmptyTextsButDefaultSeparators) {
  const TDateSettings s = SettingsOf(
      kUs, "[intl]\nsDate=\nsShortDate=\nsLongDate=\nsTime=\ns1159=\ns2359=\niTime=junk\n");
  EXPECT_EQ(s.DateSepChar, '/');
  EXPECT_EQ(s.TimeSepChar, ':');
  EXPECT_EQ(s.ShortDateLayout, "");
  EXPECT_EQ(s.LongDateLayout, "");
  EXPECT_EQ(s.AmText, "");
  EXPECT_EQ(s.PmText, "");
  EXPECT_EQ(s.ShortTimeLayout, "h:mm AMPM");  // a value that is no number counts as 0
}

// Conversion has to come before the cut to one character. Cutting the raw bytes first would leave
// \xC2 or \xE2, the lead byte of a sequence, as the separator.
TEST(LoadDateSettings, SeparatorFromUtf8IsOneCodePage1252Character) {
  const TDateSettings s = SettingsOf(kUs, "[intl]\nsDate=\xC2\xB7\nsTime=\xE2\x82\xAC\n");
  EXPECT_EQ(s.DateSepChar, '\xB7');  // middle dot
  EXPECT_EQ(s.TimeSepChar, '\x80');  // euro sign
}

TEST(LoadDateSettings, NamesOfBothEditions) {
  for (const test::TExpectedEdition* names : {&kUs, &kFr}) {
    const TDateSettings s = SettingsOf(*names);
    for (int m = 1; m <= 12; ++m) {
      // The settings number months and weekdays from 1, as the decoded dates do, while the
      // expected lists start at 0. Slot 0 therefore stays empty.
      EXPECT_EQ(s.MonthAbbrevs[m], names->MonthAbbrevs[m - 1]);
      EXPECT_EQ(s.MonthFullNames[m], names->MonthFullNames[m - 1]);
    }
    for (int d = 1; d <= 7; ++d) {
      EXPECT_EQ(s.DayAbbrevs[d], names->DayAbbrevs[d - 1]);
      EXPECT_EQ(s.DayFullNames[d], names->DayFullNames[d - 1]);
    }
    EXPECT_EQ(s.MonthAbbrevs[0], "");
    EXPECT_EQ(s.DayAbbrevs[0], "");
    EXPECT_EQ(s.InvalidDateMessage, names->InvalidDate);
    EXPECT_EQ(s.DateEncodeMessage, names->DateEncode);
  }
  // Code page 1252 bytes, not UTF-8.
  EXPECT_EQ(SettingsOf(kFr).MonthFullNames[8], std::string("Ao\xFBt"));
  // "F\xE9v" is three bytes here; in UTF-8 the accented letter takes two, which would make four.
  EXPECT_EQ(SettingsOf(kFr).MonthAbbrevs[2].size(), 3u);
}

TEST(LoadDateSettings, MissingIdsGiveEmptyNamesAndLongNamesAreCut) {
  // Each of the four name ranges gets a single entry, at its first id or at an offset, so a wrong
  // base or offset shows as a name in the wrong slot. Abbreviations are cut to 7 characters and
  // full names to 15.
  const win::TStringEntry entries[] = {
      {TDateSettings::kFirstMonthAbbrevId, "Januaryy"},
      {TDateSettings::kFirstMonthFullNameId + 1, "Februaryyyyyyyyyyyy"},
      {TDateSettings::kFirstDayAbbrevId + 6, "Saturday"},
      {TDateSettings::kFirstDayFullNameId, "Sundayyyyyyyyyyyyyy"},
  };
  const win::TStringTable table(entries);
  const TDateSettings s = LoadDateSettings(win::TIniProfile{}, table);
  EXPECT_EQ(s.MonthAbbrevs[1], "January");
  EXPECT_EQ(s.MonthFullNames[2], "Februaryyyyyyyy");
  EXPECT_EQ(s.DayAbbrevs[7], "Saturda");
  EXPECT_EQ(s.DayFullNames[1], "Sundayyyyyyyyyy");
  EXPECT_EQ(s.MonthAbbrevs[2], "");
  EXPECT_EQ(s.DayFullNames[7], "");
  // A table without the messages keeps readable ones.
  EXPECT_EQ(s.InvalidDateMessage, TDateSettings{}.InvalidDateMessage);
  EXPECT_EQ(s.DateEncodeMessage, TDateSettings{}.DateEncodeMessage);
}

}  // namespace
}  // namespace vespra::test
