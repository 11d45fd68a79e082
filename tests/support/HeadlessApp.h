#pragma once
// A test's own application object on a THeadlessDisplay, with fakes for every service: a string
// table of the platform texts, the default date settings, a clock fixed on kToday and a fake
// machine. One exists at a time (it is vcl::Application). It is built by the class library alone
// or, for the edition linked into the test, by the library's own wiring (EditionApplication).
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gfx/Framebuffer.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TServices.h"
#include "platform/win/Clock.h"
#include "platform/win/StringTable.h"
#include "tests/support/FakeSystemInfo.h"

namespace vespra::test {

// Today for every test that builds an application: Monday 22 December 1997.
inline constexpr win::TLocalDate kToday{1997, 12, 22};

// The button-kind captions (61500 "OK", 61505 "&Close" / "&Fermer") and the abbreviated day names
// (65504.. Sunday first) of each edition, as a test needs them.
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

// Builds an application object on the services it is given.
using TApplicationBuilder =
    std::function<std::unique_ptr<vcl::TApplication>(const vcl::TServices&)>;
// The class library's own application object, and nothing more.
std::unique_ptr<vcl::TApplication> PlainApplication(const vcl::TServices& services);

// The fakes, a headless display and the application object built on them.
class THeadlessApp : public TFakeServices {
 public:
  explicit THeadlessApp(std::span<const win::TStringEntry> strings = UsPlatformStrings(),
                        const TApplicationBuilder& build = PlainApplication,
                        const win::ISystemInfo* machine = nullptr);
  ~THeadlessApp();

  display::THeadlessDisplay Display;
  std::unique_ptr<vcl::TApplication> App;

  // Appends headless script steps; a bad step fails the test at once (throws).
  void Script(std::string_view steps);
  // The last picture the form presented, or null.
  const gfx::TFramebuffer* Picture(const vcl::TForm& form) const;
};

// Compares `picture` with the reference PNG at `referencePath`, each channel within `tolerance`.
// When they differ (or the reference is missing) the picture is written to
// <build>/test-output/<file name> and the failure message says where.
::testing::AssertionResult MatchesReference(const gfx::TFramebuffer& picture,
                                            const std::string& referencePath, int tolerance = 24);

// The part `r` of a picture.
gfx::TFramebuffer Crop(const gfx::TFramebuffer& picture, const gfx::TRect& r);

}  // namespace vespra::test
