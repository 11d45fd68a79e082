#pragma once
// A test's own application object on a THeadlessDisplay, with fakes for every service
// (FakeServices.h). One exists at a time (it is vcl::Application). It is built by the class library
// alone or, for the edition linked into the test, by the library's own wiring (EditionApplication).
#include <functional>
#include <memory>
#include <optional>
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
#include "tests/support/FakeServices.h"

namespace vespra::test {

// Builds an application object on the services it is given.
using TApplicationBuilder =
    std::function<std::unique_ptr<vcl::TApplication>(const vcl::TServices&)>;
// The class library's own application object, and nothing more.
std::unique_ptr<vcl::TApplication> PlainApplication(const vcl::TServices& services);

// The fakes, a headless display and the application object built on them.
class THeadlessApp : public TFakeServices {
 public:
  // The display's scale is `scale`, or without one the scale VESPRA_SCALE asks for.
  explicit THeadlessApp(std::span<const win::TStringEntry> strings = UsPlatformStrings(),
                        const TApplicationBuilder& build = PlainApplication,
                        const win::ISystemInfo* machine = nullptr, std::optional<gfx::TScale> scale = std::nullopt);
  ~THeadlessApp();

  // At the scale VESPRA_SCALE asks for, as the headless display of a real run is, so that a
  // test binary runs again at another scale with that variable alone.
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

// The reference picture of `stem` (a path without ".png") for pictures at `scale`: "stem.png" at
// scale 1, "stem@2x.png", "stem@1.5x.png", "stem@1.25x.png" at the others.
std::string ReferencePicture(const std::string& stem, gfx::TScale scale);

}  // namespace vespra::test
