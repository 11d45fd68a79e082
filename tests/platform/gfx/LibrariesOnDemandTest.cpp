// A dialog drawn at an embedded size loads no font library and no PNG library, at scale 1 and at
// the scales whose glyphs are embedded too: each edition is loaded by the CALEND driver, in a
// process of its own, which shows both dialogs and a hint on the headless backend and reports
// the libraries mapped into it. A picture written afterwards opens libpng then. At a scale with
// no embedded glyphs, FreeType is opened to draw them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/CalendHarness.h"
#include "tests/support/TempDir.h"

namespace vespra::test {
namespace {

// The libraries of a "mapped" line that this is about: FreeType (and what it links), fontconfig
// and libpng, blank-separated.
std::string OnDemandLibraries(const TDriverLine& mapped) {
  static const char* const kWatched[] = {"libfreetype", "libpng", "libfontconfig", "libz.so", "libbrotli"};
  std::string found;
  for (const auto& [name, value] : mapped.Fields)
    for (const char* watched : kWatched)
      if (name.rfind(watched, 0) == 0) found += (found.empty() ? "" : " ") + name;
  return found;
}

// The main dialog, a hint on the About button, the about box and back, typed text.
const char* const kEveryDialog =
    "key Tab; move 150 145; wait 2500; click 160 145; wait 100; key Return; wait 100; "
    "key shift+Tab; type 02/29/00; key Tab; close";

class LibrariesOnDemand : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(LibrariesOnDemand, DialogsLoadNoneAndAPictureOpensLibpng) {
  const auto [edition, scale] = GetParam();
  const TTempDir dir;
  const std::string picture = dir.File("shot.png");
  TChildOptions options = Headless(kEveryDialog);
  options.Env["VESPRA_SCALE"] = scale;
  const TChildResult r = Drive(edition,
                               {"text", "12/25/97", "call", "0", "0", "mapped",
                                "env", "VESPRA_INPUT=shot " + picture + "; close",
                                "call", "0", "0", "mapped"},
                               options);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  const std::vector<TDriverLine> mapped = Lines(r, "mapped");
  ASSERT_EQ(mapped.size(), 2u) << r.Out;
  EXPECT_EQ(OnDemandLibraries(mapped[0]), "");
  const std::string pictured = OnDemandLibraries(mapped[1]);
  EXPECT_NE(pictured.find("libpng"), std::string::npos) << pictured;
  EXPECT_EQ(pictured.find("libfreetype"), std::string::npos) << pictured;
  EXPECT_EQ(pictured.find("libfontconfig"), std::string::npos) << pictured;
  std::ifstream file(picture, std::ios::binary);
  char signature[8] = {};
  file.read(signature, sizeof signature);
  EXPECT_EQ(std::string(signature, sizeof signature), std::string("\x89PNG\r\n\x1a\n", 8));
}

INSTANTIATE_TEST_SUITE_P(EditionsAndScales, LibrariesOnDemand,
                         ::testing::Combine(::testing::Values("VESPRAUS", "VESPRAFR"), ::testing::Values("1", "1.5", "2")),
                         [](const auto& info) {
                           std::string name = std::string(std::get<0>(info.param)) + "At" + std::get<1>(info.param);
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

TEST(LibrariesOnDemandFallback, AScaleWithoutEmbeddedGlyphsOpensFreeType) {
  TChildOptions options = Headless(kEveryDialog);
  options.Env["VESPRA_SCALE"] = "3";
  const TChildResult r = Drive("VESPRAUS", {"text", "12/25/97", "call", "0", "0", "mapped"}, options);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  const std::vector<TDriverLine> mapped = Lines(r, "mapped");
  ASSERT_EQ(mapped.size(), 1u) << r.Out;
  EXPECT_NE(OnDemandLibraries(mapped[0]).find("libfreetype"), std::string::npos) << OnDemandLibraries(mapped[0]);
}

}  // namespace
}  // namespace vespra::test
