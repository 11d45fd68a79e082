#pragma once
// The services record of a test: a string table of platform texts, the date settings the library
// would read from them and an empty settings file, a clock fixed on kToday and a fake machine.
// Nothing is installed anywhere, so nothing needs putting back.
#include <span>

#include "platform/vcl/TServices.h"
#include "platform/win/Clock.h"
#include "platform/win/StringTable.h"
#include "tests/support/FakeSystemInfo.h"

namespace vespra::test {

// Today for every test that builds an application: Monday 22 December 1997.
inline constexpr win::TLocalDate kToday{1997, 12, 22};

// The texts of each edition that the class library shows by itself: the button-kind captions
// (61500 "OK", 61505 "&Close" / "&Fermer") and the abbreviated day names (65504.., Sunday
// first), taken from the edition's expectations.
std::span<const win::TStringEntry> UsPlatformStrings();
std::span<const win::TStringEntry> FrenchPlatformStrings();

// A services record of fakes and the fakes it names: the date settings are those of an empty
// settings file and the string table, as the library reads them.
class TFakeServices {
 public:
  // `machine` replaces the fake machine when given (not owned).
  explicit TFakeServices(std::span<const win::TStringEntry> strings = UsPlatformStrings(),
                         const win::ISystemInfo* machine = nullptr);
  TFakeServices(const TFakeServices&) = delete;
  TFakeServices& operator=(const TFakeServices&) = delete;

  win::TStringTable Strings;
  win::TFixedClock Clock{kToday};
  TFakeSystemInfo Machine;
  // What the application reads; a test may change the date settings at any time.
  vcl::TServices Services;
};

}  // namespace vespra::test
