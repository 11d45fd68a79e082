// The French edition's names and texts, as the deliverable must carry them.
#include "Expected.h"

namespace vespra::test {

// The table is built on the first call and shared by later ones; its views point at string
// literals, so they stay valid for the whole run.
const TExpectedEditionTexts& ExpectedEdition() {
  // A hex escape takes in every hex digit after it, so "D\xE9" "c" is split to keep the c out of
  // the escape; "F\xE9v" needs no split because v is no hex digit. Texts may repeat under
  // different ids: "Mar" is March at 65474 and Tuesday at 65506.
  static const TExpectedEditionTexts expected{
      "VESPRAFR", "VESPRAFR.DLL",
      "TAboutBoxDlg", "AboutBoxDlg1", "TAboutBox", "TABOUTBOX",
      "A propos de... ", "Pr\xE9" "sent", "Absent", "486", " Ko", " Mo",
      {
        {61500, "OK"},
        {61505, "&Fermer"},
        {65410, "'%s' n'est pas une date correcte"},
        {65414, "Argument incorrect pour date encode"},
        {65472, "Jan"},
        {65473, "F\xE9v"},
        {65474, "Mar"},
        {65475, "Avr"},
        {65476, "Mai"},
        {65477, "Jun"},
        {65478, "Jul"},
        {65479, "Ao\xFB"},
        {65480, "Sep"},
        {65481, "Oct"},
        {65482, "Nov"},
        {65483, "D\xE9" "c"},
        {65488, "Janvier"},
        {65489, "F\xE9vrier"},
        {65490, "Mars"},
        {65491, "Avril"},
        {65492, "Mai"},
        {65493, "Juin"},
        {65494, "Juillet"},
        {65495, "Ao\xFBt"},
        {65496, "Septembre"},
        {65497, "Octobre"},
        {65498, "Novembre"},
        {65499, "D\xE9" "cembre"},
        {65504, "Dim"},
        {65505, "Lun"},
        {65506, "Mar"},
        {65507, "Mer"},
        {65508, "Jeu"},
        {65509, "Ven"},
        {65510, "Sam"},
        {65511, "Dimanche"},
        {65512, "Lundi"},
        {65513, "Mardi"},
        {65514, "Mercredi"},
        {65515, "Jeudi"},
        {65516, "Vendredi"},
        {65517, "Samedi"},
      },
  };
  return expected;
}

}  // namespace vespra::test
