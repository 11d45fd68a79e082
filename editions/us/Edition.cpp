// The US English edition: VESPRAUS. Texts are code page 1252 bytes.
#include "editions/Edition.h"

std::span<const vespra::win::TResource> VespraEdition_us_Layouts();

namespace vespra::editions {
namespace {

constexpr win::TStringEntry Strings[] = {
    // Captions of the button kinds.
    {61500, "OK"},
    {61501, "Cancel"},
    {61502, "&Help"},
    {61503, "&Yes"},
    {61504, "&No"},
    {61505, "&Close"},
    {61506, "Abort"},
    {61507, "&Retry"},
    {61508, "&Ignore"},
    {61509, "&All"},
    // Messages of the date conversions.
    {65410, "'%s' is not a valid date"},
    {65414, "Invalid argument to date encode"},
    // Month names, January first: abbreviated, then full.
    {65472, "Jan"}, {65473, "Feb"}, {65474, "Mar"}, {65475, "Apr"}, {65476, "May"}, {65477, "Jun"},
    {65478, "Jul"}, {65479, "Aug"}, {65480, "Sep"}, {65481, "Oct"}, {65482, "Nov"}, {65483, "Dec"},
    {65488, "January"}, {65489, "February"}, {65490, "March"}, {65491, "April"},
    {65492, "May"}, {65493, "June"}, {65494, "July"}, {65495, "August"},
    {65496, "September"}, {65497, "October"}, {65498, "November"}, {65499, "December"},
    // Weekday names, Sunday first: abbreviated, then full.
    {65504, "Sun"}, {65505, "Mon"}, {65506, "Tue"}, {65507, "Wed"},
    {65508, "Thu"}, {65509, "Fri"}, {65510, "Sat"},
    {65511, "Sunday"}, {65512, "Monday"}, {65513, "Tuesday"}, {65514, "Wednesday"},
    {65515, "Thursday"}, {65516, "Friday"}, {65517, "Saturday"},
};

}  // namespace

// Built on first use, so that it is ready for the library's load-time constructor whatever the
// order of static initialisation.
const TEdition& CurrentEdition() {
  static const TEdition edition{
      .ModuleName = "VESPRAUS",
      .ModuleDescription = "VESPRAUS.DLL",
      .Strings = Strings,
      .Resources = VespraEdition_us_Layouts(),
      .AboutComponentClass = "TAboutUsBoxDlg",
      .AboutComponentName = "AboutUsBoxDlg1",
      .AboutFormClass = "TAboutUsBox",
      .AboutFormLayout = "TABOUTUSBOX",
      .AboutCaptionPrefix = "About... ",
      .CoprocessorPresent = "Yes",
      .CoprocessorAbsent = "No",
      .Processor486 = "486 or higher",
      .FreeMemoryUnit = " Kb",
      .FreeDiskUnit = " Mb",
  };
  return edition;
}

}  // namespace vespra::editions
