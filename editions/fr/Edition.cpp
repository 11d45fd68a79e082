// The French edition: VESPRAFR. Texts are code page 1252 bytes (e9 is e acute, fb is u
// circumflex); a hex escape is closed by splitting the literal where a hex digit follows.
#include "editions/Edition.h"

std::span<const vespra::win::TResource> VespraEdition_fr_Layouts();

namespace vespra::editions {
namespace {

constexpr win::TStringEntry Strings[] = {
    // Captions of the button kinds.
    {61500, "OK"},
    {61501, "Annuler"},
    {61502, "&Aide"},
    {61503, "&Oui"},
    {61504, "&Non"},
    {61505, "&Fermer"},
    {61506, "Abandonner"},
    {61507, "&R\xE9" "essayer"},
    {61508, "&Ignorer"},
    {61509, "&Tous"},
    // Messages of the date conversions.
    {65410, "'%s' n'est pas une date correcte"},
    {65414, "Argument incorrect pour date encode"},
    // Month names, January first: abbreviated, then full.
    {65472, "Jan"}, {65473, "F\xE9v"}, {65474, "Mar"}, {65475, "Avr"}, {65476, "Mai"},
    {65477, "Jun"}, {65478, "Jul"}, {65479, "Ao\xFB"}, {65480, "Sep"}, {65481, "Oct"},
    {65482, "Nov"}, {65483, "D\xE9" "c"},
    {65488, "Janvier"}, {65489, "F\xE9vrier"}, {65490, "Mars"}, {65491, "Avril"},
    {65492, "Mai"}, {65493, "Juin"}, {65494, "Juillet"}, {65495, "Ao\xFBt"},
    {65496, "Septembre"}, {65497, "Octobre"}, {65498, "Novembre"}, {65499, "D\xE9" "cembre"},
    // Weekday names, Sunday first: abbreviated, then full.
    {65504, "Dim"}, {65505, "Lun"}, {65506, "Mar"}, {65507, "Mer"},
    {65508, "Jeu"}, {65509, "Ven"}, {65510, "Sam"},
    {65511, "Dimanche"}, {65512, "Lundi"}, {65513, "Mardi"}, {65514, "Mercredi"},
    {65515, "Jeudi"}, {65516, "Vendredi"}, {65517, "Samedi"},
};

}  // namespace

// Built on first use, so that it is ready for the library's load-time constructor whatever the
// order of static initialisation.
const TEdition& CurrentEdition() {
  static const TEdition edition{
      .ModuleName = "VESPRAFR",
      .ModuleDescription = "VESPRAFR.DLL",
      .Strings = Strings,
      .Resources = VespraEdition_fr_Layouts(),
      .AboutComponentClass = "TAboutBoxDlg",
      .AboutComponentName = "AboutBoxDlg1",
      .AboutFormClass = "TAboutBox",
      .AboutFormLayout = "TABOUTBOX",
      .AboutCaptionPrefix = "A propos de... ",
      .CoprocessorPresent = "Pr\xE9" "sent",
      .CoprocessorAbsent = "Absent",
      .Processor486 = "486",
      .FreeMemoryUnit = " Ko",
      .FreeDiskUnit = " Mo",
  };
  return edition;
}

}  // namespace vespra::editions
