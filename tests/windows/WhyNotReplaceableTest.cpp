// Where the headless backend may write a picture on Windows: where nothing stands or a file
// does, never at a folder or a device.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/win/FileReplacement.h"
#include "platform/win/win32/WinApi.h"

namespace vespra::test {
namespace {

std::string TempFolder() {
  char path[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathA(sizeof path, path);
  return std::string(path, n);
}

TEST(WhyNotReplaceable, TakesNothingAndFilesRefusesFoldersAndDevices) {
  const std::string folder = TempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string file = folder + "vespra-replaceable-" + std::to_string(GetCurrentProcessId()) + ".png";
  EXPECT_EQ(win::WhyNotReplaceable(file), "");
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(win::WhyNotReplaceable(file), "");
  DeleteFileA(file.c_str());

  EXPECT_EQ(win::WhyNotReplaceable(folder), "it is a directory, not a regular file");
  EXPECT_EQ(win::WhyNotReplaceable("NUL"), "it is a device, not a regular file");
}

}  // namespace
}  // namespace vespra::test
