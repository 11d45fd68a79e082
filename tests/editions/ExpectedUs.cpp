// The US English edition's names and texts, as the deliverable must carry them.
#include "Expected.h"

namespace vespra::test {

// Defines the same function as the French table, so a binary can link just one of the two.
const TExpectedEditionTexts& ExpectedEdition() {
  // The leading texts are matched to fields by position, so two swapped ones would still compile.
  // Month ids run from January: March is 65472 + 2 = 65474 in short form and 16 higher, 65490, in
  // full. Weekday ids start at Sunday, with the full names 7 above the short ones: Wednesday is
  // 65504 + 3 = 65507 and 65514.
  static const TExpectedEditionTexts expected{
      "VESPRAUS", "VESPRAUS.DLL",
      "TAboutUsBoxDlg", "AboutUsBoxDlg1", "TAboutUsBox", "TABOUTUSBOX",
      "About... ", "Yes", "No", "486 or higher", " Kb", " Mb",
      {
        {61500, "OK"},
        {61505, "&Close"},
        {65410, "'%s' is not a valid date"},
        {65414, "Invalid argument to date encode"},
        {65472, "Jan"},
        {65473, "Feb"},
        {65474, "Mar"},
        {65475, "Apr"},
        {65476, "May"},
        {65477, "Jun"},
        {65478, "Jul"},
        {65479, "Aug"},
        {65480, "Sep"},
        {65481, "Oct"},
        {65482, "Nov"},
        {65483, "Dec"},
        {65488, "January"},
        {65489, "February"},
        {65490, "March"},
        {65491, "April"},
        {65492, "May"},
        {65493, "June"},
        {65494, "July"},
        {65495, "August"},
        {65496, "September"},
        {65497, "October"},
        {65498, "November"},
        {65499, "December"},
        {65504, "Sun"},
        {65505, "Mon"},
        {65506, "Tue"},
        {65507, "Wed"},
        {65508, "Thu"},
        {65509, "Fri"},
        {65510, "Sat"},
        {65511, "Sunday"},
        {65512, "Monday"},
        {65513, "Tuesday"},
        {65514, "Wednesday"},
        {65515, "Thursday"},
        {65516, "Friday"},
        {65517, "Saturday"},
      },
  };
  return expected;
}

}  // namespace vespra::test
