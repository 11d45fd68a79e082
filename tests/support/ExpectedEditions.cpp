/*
 * Builds the two tables of literal texts that the tests hold an edition's data and behaviour
 * against, taking nothing from the edition itself. Each table is a function-local static, made on
 * the first call and kept until the program ends, so references to it stay good. Expected picks a
 * table by comparing its ModuleName with that of the linked edition, and ShownStrings flattens
 * whichever table it is given into pairs of string id and text.
 */
#include "tests/support/ExpectedEdition.h"

#include "picker/datetext/DateSettings.h"

namespace vespra::test {

const TExpectedEdition& ExpectedUs() {
  // The designators must keep the order in which TExpectedEdition declares its fields. A field
  // left out, or a month or day array given too few names, still compiles and holds empty texts,
  // so a new field needs a value here and in the French table.
  static const TExpectedEdition e{
      .Tag = "us",
      .ModuleName = "VESPRAUS",
      .ModuleDescription = "VESPRAUS.DLL",
      .OkCaption = "OK",
      .CloseCaption = "&Close",
      .MonthAbbrevs = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
      .MonthFullNames = {"January", "February", "March", "April", "May", "June", "July", "August",
                         "September", "October", "November", "December"},
      .DayAbbrevs = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
      .DayFullNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
      .InvalidDate = "'%s' is not a valid date",
      .DateEncode = "Invalid argument to date encode",
      .AboutComponentClass = "TAboutUsBoxDlg",
      .AboutComponentName = "AboutUsBoxDlg1",
      .AboutFormClass = "TAboutUsBox",
      .AboutFormName = "AboutUsBox",
      .AboutFormLayout = "TABOUTUSBOX",
      .AboutStoredCaption = "About...",
      .AboutCaptionPrefix = "About... ",
      .CoprocessorPresent = "Yes",
      .CoprocessorAbsent = "No",
      .Processor486 = "486 or higher",
      .FreeMemoryUnit = " Kb",
      .FreeDiskUnit = " Mb",
      .AboutRows = {{{"Label1", "Windows Version :", 106, 13},
                     {"Label2", "DOS Version :", 81, 13},
                     {"Label3", "Floating Point Unit :", 114, 13},
                     {"Label4", "Processor :", 65, 13},
                     {"Label5", "Free Memory :", 81, 13},
                     {"Label6", "Free Resources :", 98, 13},
                     {"Label9", "Free Disk Space on ", 117, 13}}},
      .TodayCaption = "Today",
      .AboutCaption = "About...",
      .CloseHint = "Closes calendar and returns date",
      .TodayHint = "Resets date on today",
      .AboutHint = "Shows usual informations",
      .EditHint = "+/- = next/previous day",
      .MonthNextHint = "Next month",
      .YearNextHint = "Next Year",
      .MonthPrevHint = "Previous month",
      .YearPrevHint = "Previous year",
      .AboutVersion = "V 1.0 US",
  };
  return e;
}

const TExpectedEdition& ExpectedFr() {
  // Accented letters are single bytes written as hex escapes. An escape takes in every hex digit
  // that follows it, so the literal is split where the next letter is a to f: "D\xE9" "c" is D,
  // E9, c, while "\xE9c" would be read as one number too big for a char. "F\xE9v" needs no split,
  // as v is no hex digit.
  static const TExpectedEdition e{
      .Tag = "fr",
      .ModuleName = "VESPRAFR",
      .ModuleDescription = "VESPRAFR.DLL",
      .OkCaption = "OK",
      .CloseCaption = "&Fermer",
      .MonthAbbrevs = {"Jan", "F\xE9v", "Mar", "Avr", "Mai", "Jun", "Jul", "Ao\xFB", "Sep", "Oct", "Nov",
                       "D\xE9" "c"},
      .MonthFullNames = {"Janvier", "F\xE9vrier", "Mars", "Avril", "Mai", "Juin", "Juillet", "Ao\xFBt",
                         "Septembre", "Octobre", "Novembre", "D\xE9" "cembre"},
      .DayAbbrevs = {"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"},
      .DayFullNames = {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"},
      .InvalidDate = "'%s' n'est pas une date correcte",
      .DateEncode = "Argument incorrect pour date encode",
      .AboutComponentClass = "TAboutBoxDlg",
      .AboutComponentName = "AboutBoxDlg1",
      .AboutFormClass = "TAboutBox",
      .AboutFormName = "AboutBox",
      .AboutFormLayout = "TABOUTBOX",
      .AboutStoredCaption = "A propos de ...",
      .AboutCaptionPrefix = "A propos de... ",
      .CoprocessorPresent = "Pr\xE9sent",
      .CoprocessorAbsent = "Absent",
      .Processor486 = "486",
      .FreeMemoryUnit = " Ko",
      .FreeDiskUnit = " Mo",
      .AboutRows = {{{"Label1", "Version Windows:", 105, 15},
                     {"Label2", "Version DOS:", 105, 13},
                     {"Label3", "Coprocesseur:", 82, 13},
                     {"Label4", "Processeur:", 68, 13},
                     {"Label5", "M\xE9moire libre:", 97, 15},
                     {"Label6", "Ressources libres:", 105, 11},
                     {"Label9", "Espace disque libre:", 121, 15}}},
      .TodayCaption = "Ce jour",
      .AboutCaption = "A propos...",
      .CloseHint = "Ferme le calendrier et renvoie la date s\xE9lectionn\xE9" "e",
      .TodayHint = "Remet \xE0 la date du jour",
      .AboutHint = "Affiche les informations d'usage",
      .EditHint = "+/- = jour suivant/pr\xE9" "c\xE9" "dent",
      .MonthNextHint = "Mois suivant",
      .YearNextHint = "Ann\xE9" "e suivante",
      .MonthPrevHint = "Mois pr\xE9" "c\xE9" "dent",
      .YearPrevHint = "Ann\xE9" "e pr\xE9" "c\xE9" "dente",
      .AboutVersion = "V 1.0",
  };
  return e;
}

// Gives 42 pairs: 4 single texts, then 12 months and 7 days in two forms each (4 + 24 + 14). Short
// and full names alternate, so the list is not in order of id. The texts are views, not copies;
// for the two tables above they point at literals and outlive the vector.
std::vector<std::pair<std::uint16_t, std::string_view>> ShownStrings(const TExpectedEdition& e) {
  using S = datetext::TDateSettings;
  std::vector<std::pair<std::uint16_t, std::string_view>> shown = {
      {61500, e.OkCaption}, {61505, e.CloseCaption},
      {S::kInvalidDateMessageId, e.InvalidDate}, {S::kDateEncodeMessageId, e.DateEncode}};
  // A name's id is the first id of its block plus its index, so the arrays must start with
  // January: May, at index 4, goes under the first id + 4 in both blocks.
  for (std::uint16_t i = 0; i < 12; ++i) {
    shown.emplace_back(S::kFirstMonthAbbrevId + i, e.MonthAbbrevs[i]);
    shown.emplace_back(S::kFirstMonthFullNameId + i, e.MonthFullNames[i]);
  }
  // The same for the days, which start with Sunday: with abbreviations from 65504, Wednesday, at
  // index 3, goes under 65507.
  for (std::uint16_t i = 0; i < 7; ++i) {
    shown.emplace_back(S::kFirstDayAbbrevId + i, e.DayAbbrevs[i]);
    shown.emplace_back(S::kFirstDayFullNameId + i, e.DayFullNames[i]);
  }
  return shown;
}

}  // namespace vespra::test
