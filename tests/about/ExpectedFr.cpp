/*
 * Supplies the expected French texts and label sizes through the one Expected() that a French test
 * binary links; linking the US definition too would define the function twice.
 */
#include "Expected.h"

namespace vespra::test {

const TExpectedEdition& Expected() {
  // A hex escape swallows every hex digit after it, so \xE9 works here only because s or m
  // follows; before a letter from a to f the literal would have to be split.
  static const TExpectedEdition e{
      .Tag = "fr",
      .ComponentClass = "TAboutBoxDlg",
      .FormClass = "TAboutBox",
      .FormName = "AboutBox",
      .LayoutName = "TABOUTBOX",
      .StoredCaption = "A propos de ...",
      .CaptionPrefix = "A propos de... ",
      .Yes = "Pr\xE9sent",
      .No = "Absent",
      .Cpu486 = "486",
      .MemoryUnit = " Ko",
      .DiskUnit = " Mo",
      .Rows = {{{"Label1", "Version Windows:", 105, 15},
                {"Label2", "Version DOS:", 105, 13},
                {"Label3", "Coprocesseur:", 82, 13},
                {"Label4", "Processeur:", 68, 13},
                {"Label5", "M\xE9moire libre:", 97, 15},
                {"Label6", "Ressources libres:", 105, 11},
                {"Label9", "Espace disque libre:", 121, 15}}},
  };
  return e;
}

}  // namespace vespra::test
