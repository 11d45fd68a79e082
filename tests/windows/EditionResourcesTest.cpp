// An edition's Windows resources, linked into this program, against the data the Linux build
// embeds from the same files: the string table holds exactly the edition's texts, the stored
// layouts are RCDATA resources of their names (which the edition's resource table finds), and
// MAINICON is the common picture in 16 colours with its outside transparent.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editions/Edition.h"
#include "platform/gfx/Bitmap.h"
#include "platform/win/Resource.h"
#include "platform/win/win32/Module.h"
#include "platform/win/win32/ModuleStringTable.h"
#include "platform/win/win32/WinApi.h"

// The layout files, embedded as the Linux build embeds them (the build names the table).
std::span<const vespra::win::TResource> VESPRA_TEST_LAYOUTS();

namespace vespra::test {
namespace {

TEST(EditionResourcesTest, TheStringTableHoldsEveryTextOfTheEditionAndNothingElse) {
  std::map<std::uint16_t, std::string> expected, found;
  for (const win::TStringEntry& e : editions::CurrentEdition().Strings) expected[e.Id] = std::string(e.Text);
  const win::TModuleStringTable table;
  for (unsigned id = 0; id <= 0xFFFF; ++id)
    if (std::string text = table.LoadString(std::uint16_t(id)); !text.empty()) found[std::uint16_t(id)] = text;
  EXPECT_EQ(found, expected);
}

TEST(EditionResourcesTest, TheStoredLayoutsAreRcdataResourcesOfTheirNames) {
  const editions::TEdition& edition = editions::CurrentEdition();
  std::map<std::string_view, std::string_view> expected, found;
  for (const win::TResource& r : VESPRA_TEST_LAYOUTS()) expected[r.Name] = r.Bytes;
  for (const win::TResource& r : edition.Resources) found[r.Name] = r.Bytes;
  EXPECT_EQ(found, expected);
  EXPECT_FALSE(win::FindResourceBytes(edition.Resources, "TFORM1").empty());
  EXPECT_FALSE(win::FindResourceBytes(edition.Resources, edition.AboutFormLayout).empty());
  EXPECT_EQ(win::ResourceData(win::ThisModule(), "TFORM1"), expected["TFORM1"]);
  EXPECT_TRUE(win::ResourceData(win::ThisModule(), "NOSUCHLAYOUT").empty());
}

// The pixels of a bitmap, 32 bits each, top row first.
std::vector<std::uint32_t> Pixels(HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  HDC dc = GetDC(nullptr);
  const int rows = GetDIBits(dc, bitmap, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(rows, height);
  return pixels;
}

TEST(EditionResourcesTest, MainIconIsTheCommonPictureIn16ColoursTransparentOutside) {
  const std::optional<gfx::TBitmap> picture =
      gfx::TBitmap::FromText(win::FindResourceBytes(editions::CommonResources(), "MAINICON"));
  ASSERT_TRUE(picture);

  // The icon directory names one 32 x 32 image of 16 colours.
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC group = FindResourceA(self, "MAINICON", RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  const auto* dir = static_cast<const unsigned char*>(LockResource(LoadResource(self, group)));
  ASSERT_EQ(dir[4] | dir[5] << 8, 1);  // one image
  EXPECT_EQ(dir[6], 32);                // width
  EXPECT_EQ(dir[7], 32);                // height
  EXPECT_EQ(dir[8], 16);                // colours
  EXPECT_EQ(dir[12] | dir[13] << 8, 4);  // bits a pixel

  HICON icon = static_cast<HICON>(LoadImageA(self, "MAINICON", IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  const std::vector<std::uint32_t> colour = Pixels(info.hbmColor, 32, 32);
  const std::vector<std::uint32_t> mask = Pixels(info.hbmMask, 32, 32);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);

  int differences = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const std::size_t i = std::size_t(y) * 32 + x;
      const bool transparent = (mask[i] & 0xFFFFFF) != 0;
      const bool differs = transparent ? picture->Opaque(x, y)
                                       : !picture->Opaque(x, y) || (colour[i] & 0xFFFFFF) != picture->Pixel(x, y);
      if (differs && ++differences <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": icon " << std::hex << (colour[i] & 0xFFFFFF)
                      << (transparent ? " transparent" : "") << ", picture " << picture->Pixel(x, y)
                      << (picture->Opaque(x, y) ? "" : " transparent");
    }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace vespra::test
