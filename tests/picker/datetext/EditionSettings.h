#pragma once
// The date settings of each edition's texts as written out in the expectations (not read from
// the edition tables), so that the date text is checked against the lists as published.
#include <string_view>
#include <vector>

#include "picker/datetext/DateSettings.h"
#include "platform/win/Profile.h"
#include "platform/win/StringTable.h"
#include "tests/support/ExpectedEdition.h"

namespace vespra::test {

inline const TExpectedEdition& kUs = ExpectedUs();
inline const TExpectedEdition& kFr = ExpectedFr();

// Settings as LoadDateSettings gives them for an edition's texts and the [intl] text `ini`.
inline datetext::TDateSettings SettingsOf(const TExpectedEdition& e, std::string_view ini = "") {
  std::vector<win::TStringEntry> entries;
  for (const auto& [id, text] : ShownStrings(e)) entries.push_back({id, text});
  const win::TStringTable table(entries);
  return datetext::LoadDateSettings(win::TIniProfile::FromText(ini), table);
}

}  // namespace vespra::test
