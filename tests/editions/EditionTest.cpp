// An edition carries exactly the names and texts of its language: every string id the programme
// shows, the names of the about dialog's classes, the texts the about dialog writes, and its
// stored layouts. Compiled once per edition against that edition's Expected*.cpp.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/ExpectedEdition.h"
#include "editions/Edition.h"
#include "platform/win/Resource.h"

namespace vespra::test {
namespace {

using namespace editions;

std::string_view TextOf(std::uint16_t id) {
  for (const win::TStringEntry& e : CurrentEdition().Strings)
    if (e.Id == id) return e.Text;
  return "<missing>";
}

TEST(Edition, CarriesEveryShownStringIdWithItsText) {
  for (const auto& [id, text] : test::ShownStrings(test::Expected()))
    EXPECT_EQ(TextOf(id), text) << "string id " << id;
}

TEST(Edition, HasEachStringIdOnce) {
  std::set<std::uint16_t> seen;
  for (const win::TStringEntry& e : CurrentEdition().Strings)
    EXPECT_TRUE(seen.insert(e.Id).second) << "string id " << e.Id << " twice";
}

TEST(Edition, TextsFitTheLoadStringBuffer) {
  for (const win::TStringEntry& e : CurrentEdition().Strings) EXPECT_LE(e.Text.size(), 253u) << e.Id;
}

TEST(Edition, NamesAndAboutTexts) {
  const TEdition& ed = CurrentEdition();
  const test::TExpectedEdition& x = test::Expected();
  EXPECT_EQ(ed.ModuleName, x.ModuleName);
  EXPECT_EQ(ed.ModuleDescription, x.ModuleDescription);
  EXPECT_EQ(ed.AboutComponentClass, x.AboutComponentClass);
  EXPECT_EQ(ed.AboutComponentName, x.AboutComponentName);
  EXPECT_EQ(ed.AboutFormClass, x.AboutFormClass);
  EXPECT_EQ(ed.AboutFormLayout, x.AboutFormLayout);
  EXPECT_EQ(ed.AboutCaptionPrefix, x.AboutCaptionPrefix);
  EXPECT_EQ(ed.CoprocessorPresent, x.CoprocessorPresent);
  EXPECT_EQ(ed.CoprocessorAbsent, x.CoprocessorAbsent);
  EXPECT_EQ(ed.Processor486, x.Processor486);
  EXPECT_EQ(ed.FreeMemoryUnit, x.FreeMemoryUnit);
  EXPECT_EQ(ed.FreeDiskUnit, x.FreeDiskUnit);
}

TEST(Edition, CarriesBothStoredLayouts) {
  const TEdition& ed = CurrentEdition();
  EXPECT_FALSE(FindResourceBytes(ed.Resources, "TFORM1").empty());
  EXPECT_FALSE(FindResourceBytes(ed.Resources, ed.AboutFormLayout).empty());
}

}  // namespace
}  // namespace vespra::test
