#pragma once
// The names and messages of the two editions, written out here as test data in code page 1252
// bytes (é = \xE9, û = \xFB), so that the date text is checked against the lists as published and
// not against the edition tables it would otherwise read them from.
#include <array>
#include <string_view>
#include <vector>

#include "picker/datetext/DateSettings.h"
#include "platform/win/StringTable.h"

namespace vespra::test {

using datetext::LoadDateSettings;
using datetext::TDateSettings;

struct TEditionNames {
  std::array<std::string_view, 12> MonthAbbrevs, MonthFullNames;
  std::array<std::string_view, 7> DayAbbrevs, DayFullNames;
  std::string_view InvalidDate, DateEncode;
};

inline const TEditionNames kUs = {
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    "'%s' is not a valid date",
    "Invalid argument to date encode",
};

inline const TEditionNames kFr = {
    {"Jan", "F\xE9v", "Mar", "Avr", "Mai", "Jun", "Jul", "Ao\xFB", "Sep", "Oct", "Nov", "D\xE9" "c"},
    {"Janvier", "F\xE9vrier", "Mars", "Avril", "Mai", "Juin", "Juillet", "Ao\xFBt", "Septembre",
     "Octobre", "Novembre", "D\xE9" "cembre"},
    {"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"},
    {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"},
    "'%s' n'est pas une date correcte",
    "Argument incorrect pour date encode",
};

// The string table entries of an edition, by the ids the date settings read.
inline std::vector<win::TStringEntry> EntriesOf(const TEditionNames& n) {
  std::vector<win::TStringEntry> e;
  for (int i = 0; i < 12; ++i) {
    e.push_back({static_cast<std::uint16_t>(TDateSettings::kFirstMonthAbbrevId + i), n.MonthAbbrevs[i]});
    e.push_back({static_cast<std::uint16_t>(TDateSettings::kFirstMonthFullNameId + i), n.MonthFullNames[i]});
  }
  for (int i = 0; i < 7; ++i) {
    e.push_back({static_cast<std::uint16_t>(TDateSettings::kFirstDayAbbrevId + i), n.DayAbbrevs[i]});
    e.push_back({static_cast<std::uint16_t>(TDateSettings::kFirstDayFullNameId + i), n.DayFullNames[i]});
  }
  e.push_back({TDateSettings::kInvalidDateMessageId, n.InvalidDate});
  e.push_back({TDateSettings::kDateEncodeMessageId, n.DateEncode});
  return e;
}

// Settings as LoadDateSettings gives them for an edition and the [intl] text `ini`.
inline TDateSettings SettingsOf(const TEditionNames& n, std::string_view ini = "") {
  const std::vector<win::TStringEntry> entries = EntriesOf(n);
  const win::TStringTable table(entries);
  return LoadDateSettings(win::TIniProfile::FromText(ini), table);
}

}  // namespace vespra::test
