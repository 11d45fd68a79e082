/*
 * Checks that a string table built from id and text pairs finds a text by its id, cuts it to 253
 * characters, takes the first of two entries sharing an id, and gives an empty string for an
 * unknown id or an empty table.
 */
#include "platform/win/StringTable.h"

#include <gtest/gtest.h>

namespace vespra::test {
namespace {

using namespace win;

TEST(StringTable, LoadStringFindsIdsAndCutsAt253Characters) {
  const std::string longText(400, 'x');
  const TStringEntry entries[] = {{65410, "'%s' is not a valid date"},
                                  {61505, "&Fermer"},
                                  {1, longText},
                                  {2, "first"},
                                  {2, "second"}};
  const TStringTable table(entries);
  EXPECT_EQ(table.LoadString(65410), "'%s' is not a valid date");
  EXPECT_EQ(table.LoadString(61505), "&Fermer");
  EXPECT_EQ(table.LoadString(1), std::string(253, 'x'));
  EXPECT_EQ(table.LoadString(2), "first");
  EXPECT_EQ(table.LoadString(4), "");
  EXPECT_EQ(TStringTable({}).LoadString(65410), "");
}

}  // namespace
}  // namespace vespra::test
