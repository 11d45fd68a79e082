// Where a display's scale comes from: VESPRA_SCALE first, refused with a line that names it when
// it is not a scale; then, on X11, the screen's Xft.dpi resource, then GDK_SCALE.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/display/ScaleSetting.h"
#include "platform/display/x11/ScreenScale.h"

namespace vespra::test {
namespace {

using namespace display;

// Checks how a scale is chosen, first from VESPRA_SCALE and then from the screen's resources and
// GDK_SCALE. The fixture keeps the variable's value as it was and puts it back, since
// RequestedScale reads the process environment; ScreenScale gets its two sources as arguments and
// needs no fixture. Results are compared in quarters, so 4 stands for scale 1.
class RequestedScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("VESPRA_SCALE")) saved_ = v;
  }
  void TearDown() override { saved_ ? setenv("VESPRA_SCALE", saved_->c_str(), 1) : unsetenv("VESPRA_SCALE"); }
  std::optional<std::string> saved_;
};

TEST_F(RequestedScaleTest, TakesAScaleAndRefusesAnythingElseByName) {
  struct TCase {
    std::optional<std::string> Value;
    std::optional<int> Quarters;  // none: not asked for
    std::string Error;            // what standard error says
  };
  const std::string said = "vespra: VESPRA_SCALE ";
  // A number is rounded to quarters: 1.3 * 4 = 5.2 gives 5. An empty value counts as not asked
  // for, while a refused one gives scale 1, so the display's own setting is not consulted. The
  // message shows a tab as '?' and cuts a long value after 40 characters, which keeps it to one
  // line.
  const TCase cases[] = {
      {std::nullopt, std::nullopt, ""},
      {"", std::nullopt, ""},
      {"2", 8, ""},
      {"1.5", 6, ""},
      {"1.3", 5, ""},
      {"0.5", 4, said + "'0.5' is not a number from 1 to 4; scale 1 is used\n"},
      {"2,5", 4, said + "'2,5' is not a number from 1 to 4; scale 1 is used\n"},
      {"two\tx", 4, said + "'two?x' is not a number from 1 to 4; scale 1 is used\n"},
      {std::string(300, '9'), 4, said + "'" + std::string(40, '9') + "...' is not a number from 1 to 4; scale 1 is used\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value.value_or("(unset)"));
    c.Value ? setenv("VESPRA_SCALE", c.Value->c_str(), 1) : unsetenv("VESPRA_SCALE");
    ::testing::internal::CaptureStderr();
    const std::optional<gfx::TScale> scale = RequestedScale();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.Error);
    EXPECT_EQ(scale ? std::optional<int>(scale->Quarters()) : std::nullopt, c.Quarters);
  }
}

TEST(ScreenScale, XftDpiThenGdkScaleThenOne) {
  struct TCase {
    const char* Resources;
    const char* Gdk;
    int Quarters;
  };
  // The dpi is taken against 96 and rounded to quarters: 110.5 / 96 * 4 is about 4.6, so 5.
  // Results stay between 4 and 16, so 48 is raised to scale 1 and 1000 is cut to scale 4. A dpi of
  // 96 is still an answer and beats GDK_SCALE; one that is not a number lets GDK_SCALE decide.
  const TCase cases[] = {
      {"Xft.dpi:\t192\n", nullptr, 8},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", nullptr, 6},
      {"Xft.dpi: 120", "2", 5},  // the screen's resource before GTK's variable
      {"Xft.dpi:\t96\n", "2", 4},
      {"Xft.dpi:\t110.5\r\n", nullptr, 5},
      {"Xft.dpi:\t1000\n", nullptr, 16},
      {"Xft.dpi:\t48\n", nullptr, 4},
      {"Xft.dpi:\t96\nXft.dpi:\t192\n", nullptr, 8},  // the last line counts
      {"*dpi:\t192\nXft.dpix:\t192\nmyXft.dpi:\t192\n", nullptr, 4},
      {"Xft.dpi:\tlarge\n", "2", 8},
      {"Xft.dpi:\t0\n", nullptr, 4},
      {"", "2", 8},
      {"", "3", 12},
      {"", "two", 4},
      {"", "", 4},
      {"", nullptr, 4},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ScreenScale(c.Resources, c.Gdk).Quarters(), c.Quarters) << c.Resources << " / " << (c.Gdk ? c.Gdk : "-");
}

}  // namespace
}  // namespace vespra::test
