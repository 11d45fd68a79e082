/*
 * Runs an application object on a display in memory and checks the pictures it presents. The
 * constructor makes the fakes, then the display, then the application, which is given the display
 * before a test can use it. A test then adds script steps, takes a form's picture and compares it,
 * or a crop of it, with the reference file for its scale.
 */
#include "tests/support/HeadlessApp.h"

#include "platform/display/ScaleSetting.h"
#include "platform/gfx/Png.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace vespra::test {

std::unique_ptr<vcl::TApplication> PlainApplication(const vcl::TServices& services) {
  return std::make_unique<vcl::TApplication>(services);
}

THeadlessApp::THeadlessApp(std::span<const win::TStringEntry> strings,
                           const TApplicationBuilder& build, const win::ISystemInfo* machine,
                           std::optional<gfx::TScale> scale)
    : TFakeServices(strings, machine),
      Display({1024, 768}, scale ? *scale : display::RequestedScale().value_or(gfx::TScale())) {
  // Checked before build runs, so that a second application is never made beside the first.
  if (vcl::Application) throw std::logic_error("another application object exists");
  App = build(Services);
  App->UseDisplay(&Display);
}

THeadlessApp::~THeadlessApp() {
  // Forms and their windows go while the display still exists.
  App.reset();
}

void THeadlessApp::Script(std::string_view steps) {
  std::string error;
  if (!Display.AddScript(steps, &error)) throw std::invalid_argument("bad script: " + error);
}

// A window id of 0 means that the form has no window, and the display is not asked.
const gfx::TFramebuffer* THeadlessApp::Picture(const vcl::TForm& form) const {
  return form.WindowId() ? Display.Picture(form.WindowId()) : nullptr;
}

::testing::AssertionResult MatchesReference(const gfx::TFramebuffer& picture,
                                            const std::string& referencePath, int tolerance) {
  namespace fs = std::filesystem;
  fs::path out = fs::path(VESPRA_TEST_OUTPUT_DIR) / fs::path(referencePath).filename();
  // Called on the failure paths alone, so a match writes no file. An error in making the folder is
  // dropped here, as the write that follows then fails and reports it.
  auto save = [&]() -> std::string {
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    std::string error;
    if (!gfx::WritePng(picture, out.string(), &error))
      return " (and the new picture could not be written: " + error + ")";
    return "; the new picture is " + out.string();
  };
  std::string error;
  std::optional<gfx::TFramebuffer> ref = gfx::ReadPng(referencePath, &error);
  if (!ref)
    return ::testing::AssertionFailure()
           << "reference " << referencePath << " unreadable: " << error << save();
  // Sizes must agree before the loop, which reads both pictures at the same positions.
  if (ref->Width() != picture.Width() || ref->Height() != picture.Height())
    return ::testing::AssertionFailure()
           << "size " << picture.Width() << "x" << picture.Height()
           << " differs from the reference " << ref->Width() << "x" << ref->Height() << save();
  int worst = 0, count = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      gfx::TRgb a = picture.Pixel(x, y), b = ref->Pixel(x, y);
      // A pixel counts by its worst channel: at tolerance 24, differences of 10, 24 and 3 pass,
      // and 10, 25 and 3 do not.
      int d = std::max({std::abs(gfx::RedOf(a) - gfx::RedOf(b)),
                        std::abs(gfx::GreenOf(a) - gfx::GreenOf(b)),
                        std::abs(gfx::BlueOf(a) - gfx::BlueOf(b))});
      if (d > tolerance) {
        if (count++ == 0) firstX = x, firstY = y;
      }
      worst = std::max(worst, d);
    }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << count << " pixels differ from " << referencePath << " by more than " << tolerance
         << " (first at " << firstX << "," << firstY << ", worst " << worst << ")" << save();
}

std::string ReferencePicture(const std::string& stem, gfx::TScale scale) {
  if (scale.IsOne()) return stem + ".png";
  // For 6 quarters, 6 / 4 gives "1" and 6 % 4 picks ".5", so the name ends in "@1.5x.png".
  const int q = scale.Quarters();
  static const char* const kQuarters[] = {"", ".25", ".5", ".75"};
  return stem + "@" + std::to_string(q / 4) + kQuarters[q % 4] + "x.png";
}

// The rectangle must lie within the picture, as nothing here clips it. With r.Left at 10, column 3
// of the result comes from column 13.
gfx::TFramebuffer Crop(const gfx::TFramebuffer& picture, const gfx::TRect& r) {
  gfx::TFramebuffer out(r.Width(), r.Height());
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) out.SetPixel(x, y, picture.Pixel(r.Left + x, r.Top + y));
  return out;
}

}  // namespace vespra::test
