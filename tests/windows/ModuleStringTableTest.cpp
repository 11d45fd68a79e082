// The string table of a module, read from this program's own resources (TestStrings.rc).
#include <gtest/gtest.h>

#include <string>

#include "platform/win/win32/ModuleStringTable.h"
#include "platform/win/win32/WinApi.h"

namespace vespra::test {
namespace {

TEST(ModuleStringTableTest, ThisModuleIsTheProgramItIsLinkedInto) {
  EXPECT_EQ(win::ThisModule(), static_cast<win::TModuleHandle>(GetModuleHandleW(nullptr)));
}

TEST(ModuleStringTableTest, GivesCodePage1252TextsWhateverTheAnsiCodePage) {
  const win::TModuleStringTable table;
  EXPECT_EQ(table.LoadString(1001), "\x80 caf\xE9");
  // A character outside the code page reads as "?".
  EXPECT_EQ(table.LoadString(1002), "? \x80");
}

TEST(ModuleStringTableTest, CutsALongTextTo253Characters) {
  const win::TModuleStringTable table;
  std::string expected;
  for (int i = 0; i < 30; ++i) expected += "0123456789";
  EXPECT_EQ(table.LoadString(1000), expected.substr(0, 253));
}

TEST(ModuleStringTableTest, AMissingIdGivesAnEmptyText) {
  const win::TModuleStringTable table;
  EXPECT_EQ(table.LoadString(1003), "");
  EXPECT_EQ(table.LoadString(65535), "");
  // A module without any string table.
  const win::TModuleStringTable kernel(GetModuleHandleW(L"kernel32.dll"));
  EXPECT_EQ(kernel.LoadString(61500), "");
}

}  // namespace
}  // namespace vespra::test
