/*
 * Makes the string tables and the services record that tests build an application on, out of the
 * expected texts of an edition.
 */
#include "tests/support/FakeServices.h"

#include <vector>

#include "picker/datetext/DateSettings.h"
#include "platform/win/Profile.h"
#include "tests/support/ExpectedEdition.h"

namespace vespra::test {
namespace {

std::vector<win::TStringEntry> PlatformStrings(const TExpectedEdition& e) {
  std::vector<win::TStringEntry> entries = {{61500, e.OkCaption}, {61505, e.CloseCaption}};
  // The sum is an int, and braces refuse to narrow it, hence the cast.
  for (std::uint16_t day = 0; day < 7; ++day)
    entries.push_back(
        {std::uint16_t(datetext::TDateSettings::kFirstDayAbbrevId + day), e.DayAbbrevs[day]});
  return entries;
}

}  // namespace

std::span<const win::TStringEntry> UsPlatformStrings() {
  // Static, because the span returned only points at the entries.
  static const std::vector<win::TStringEntry> entries = PlatformStrings(ExpectedUs());
  return entries;
}

std::span<const win::TStringEntry> FrenchPlatformStrings() {
  static const std::vector<win::TStringEntry> entries = PlatformStrings(ExpectedFr());
  return entries;
}

// Services comes last in the class as well, since it is made from the three members before it.
TFakeServices::TFakeServices(std::span<const win::TStringEntry> strings,
                             const win::ISystemInfo* machine)
    : Strings(strings),
      Services{Strings, datetext::LoadDateSettings(win::TIniProfile{}, Strings), Clock,
               machine ? *machine : Machine} {}

}  // namespace vespra::test
