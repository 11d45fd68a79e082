#pragma once
// What each edition must carry and show, written out by hand so that the tests catch a wrong text
// in an edition's data as well as in the code: its names, the string table texts the programme
// shows, the about dialog's classes, texts and rows, and the date picker's captions and hints.
// Texts are code page 1252 bytes (é = \xE9, û = \xFB).
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "editions/Edition.h"

namespace vespra::test {

// A caption label of the about form's system rows, with the size its layout stores.
struct TRowLabel {
  std::string_view Name;
  std::string_view Caption;
  int Width, Height;
};

struct TExpectedEdition {
  std::string_view Tag;  // "us" / "fr": names the reference pictures
  std::string_view ModuleName, ModuleDescription;

  // The string table: the captions of the button kinds bkOK and bkClose, the month and weekday
  // names (January and Sunday first) and the two messages of the date conversions.
  std::string_view OkCaption, CloseCaption;
  std::array<std::string_view, 12> MonthAbbrevs, MonthFullNames;
  std::array<std::string_view, 7> DayAbbrevs, DayFullNames;
  std::string_view InvalidDate, DateEncode;

  // The about dialog: its classes and stored layout, and the texts it writes at run time.
  std::string_view AboutComponentClass, AboutComponentName, AboutFormClass, AboutFormName;
  std::string_view AboutFormLayout, AboutStoredCaption;
  std::string_view AboutCaptionPrefix, CoprocessorPresent, CoprocessorAbsent, Processor486;
  std::string_view FreeMemoryUnit, FreeDiskUnit;
  std::array<TRowLabel, 7> AboutRows;

  // The date picker's layout: the captions of Today and About, every hint, and the version line
  // it gives the about dialog.
  std::string_view TodayCaption, AboutCaption;
  std::string_view CloseHint, TodayHint, AboutHint, EditHint;
  std::string_view MonthNextHint, YearNextHint, MonthPrevHint, YearPrevHint;
  std::string_view AboutVersion;
};

const TExpectedEdition& ExpectedUs();
const TExpectedEdition& ExpectedFr();

// Every string id the programme shows, with its text.
std::vector<std::pair<std::uint16_t, std::string_view>> ShownStrings(const TExpectedEdition& e);

// The expectations of the edition linked into the test binary. A binary that links no edition
// never calls it.
inline const TExpectedEdition& Expected() {
  const std::string_view module = editions::CurrentEdition().ModuleName;
  for (const TExpectedEdition* e : {&ExpectedUs(), &ExpectedFr()})
    if (e->ModuleName == module) return *e;
  throw std::logic_error("no expectations for the edition " + std::string(module));
}

}  // namespace vespra::test
