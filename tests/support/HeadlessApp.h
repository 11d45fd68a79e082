#pragma once
// A test's own application object: a TApplication on a THeadlessDisplay, with a string table of
// the platform texts the class library shows. One exists at a time (it is vcl::Application).
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gfx/Framebuffer.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"
#include "platform/win/StringTable.h"

namespace vespra::test {

// The button-kind captions (61500 "OK", 61505 "&Close" / "&Fermer") and the abbreviated day names
// (65504.. Sunday first) of each edition, as a test needs them.
std::span<const win::TStringEntry> UsPlatformStrings();
std::span<const win::TStringEntry> FrenchPlatformStrings();

class THeadlessApp {
 public:
  explicit THeadlessApp(std::span<const win::TStringEntry> strings = UsPlatformStrings(),
                        gfx::TSize screen = {1024, 768});
  ~THeadlessApp();
  THeadlessApp(const THeadlessApp&) = delete;
  THeadlessApp& operator=(const THeadlessApp&) = delete;

  display::THeadlessDisplay Display;
  win::TStringTable Strings;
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
