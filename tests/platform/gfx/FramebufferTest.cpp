/*
 * Checks the picture in memory first, its bounds, its empty sizes and its clearing on resize, and
 * then its way to a PNG file and back. The file tests share a fixture that gives each test a
 * temporary directory, where pictures are written by WritePng, by libpng directly or as raw bytes.
 * Using libpng on one side of a test keeps an error common to WritePng and ReadPng from cancelling
 * itself out.
 */
#include "platform/gfx/Framebuffer.h"
#include "platform/gfx/Png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <png.h>
#include <unistd.h>

#include "tests/support/TempDir.h"

namespace vespra::test {
namespace {

using namespace gfx;

namespace fs = std::filesystem;

class PngFiles : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (Dir_ / name).string(); }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before a test reads it.
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // Temp_ must stay declared before Dir_: members are initialised in declaration order, and Dir_
  // takes its path from Temp_.
  const TTempDir Temp_{"vespra-png"};
  const fs::path Dir_ = Temp_.Path();
};

TEST(Framebuffer, ReadsAndWritesOutsideThePictureAreIgnored) {
  TFramebuffer fb(4, 3, Rgb(1, 2, 3));
  fb.SetPixel(-1, 0, 0xFFFFFF);
  fb.SetPixel(4, 0, 0xFFFFFF);
  fb.SetPixel(0, 3, 0xFFFFFF);
  EXPECT_EQ(fb, TFramebuffer(4, 3, Rgb(1, 2, 3)));
  EXPECT_EQ(fb.Pixel(-1, 0), 0u);
  EXPECT_EQ(fb.Pixel(0, 3), 0u);
  fb.SetPixel(3, 2, 0xFF123456);  // the unused top byte is not kept
  EXPECT_EQ(fb.Pixel(3, 2), 0x123456u);
  // Pixels lie row by row without padding: row 2 times width 4 plus column 3 is index 11, the last
  // of the 12.
  EXPECT_EQ(fb.Data()[2 * 4 + 3], 0x123456u);
}

// One side of zero or less empties both, so 3 x 0 reports width 0 too. An empty picture can still
// be resized to a usable one.
TEST(Framebuffer, NegativeOrZeroSizeIsEmpty) {
  TFramebuffer fb(-5, 10);
  EXPECT_EQ(fb.Width(), 0);
  EXPECT_EQ(fb.Height(), 0);
  fb.Resize(2, 2, Rgb(9, 9, 9));
  EXPECT_EQ(fb.Pixel(1, 1), Rgb(9, 9, 9));
  fb.Resize(3, 0);
  EXPECT_EQ(fb.Width(), 0);
}

// A picture's memory is not zeroed in the library (PixelMemory.h): a resized one that had pixels
// must still start black, from small memory and from mapped memory (64 KB and more), either way.
TEST(Framebuffer, AResizedPictureStartsBlackWhateverItHeldBefore) {
  // At four bytes a pixel, 8 x 8 takes 256 bytes and 200 x 200 takes 160000, so the pairs stay on
  // either side of the 64 KB mark and cross it both ways.
  const TSize cases[][2] = {
      {{8, 8}, {4, 4}},        {{8, 8}, {16, 16}},      {{200, 200}, {199, 199}},
      {{200, 200}, {8, 8}},    {{8, 8}, {200, 200}},    {{200, 200}, {200, 201}},
  };
  for (const auto& [before, after] : cases) {
    // The old pixels are not black, so any that survive the resize make the comparison below fail.
    TFramebuffer fb(before.Width, before.Height, Rgb(1, 2, 3));
    fb.Resize(after.Width, after.Height);
    EXPECT_EQ(fb, TFramebuffer(after.Width, after.Height))
        << before.Width << "x" << before.Height << " -> " << after.Width << "x" << after.Height;
    fb.Fill(Rgb(4, 5, 6));
    EXPECT_EQ(fb, TFramebuffer(after.Width, after.Height, Rgb(4, 5, 6)));
  }
}

TEST_F(PngFiles, WrittenPictureReadsBackEqual) {
  TFramebuffer fb(7, 5, Rgb(192, 192, 192));
  // The three channels differ along the diagonal, for example (200, 95, 28) at i = 4, so a swapped
  // channel or a shifted row shows.
  for (int i = 0; i < 5; ++i) fb.SetPixel(i, i, Rgb(i * 50, 255 - i * 40, i * 7));
  fb.SetPixel(6, 0, Rgb(0, 0, 128));
  std::string error;
  ASSERT_TRUE(WritePng(fb, Path("a.png"), &error)) << error;
  std::optional<TFramebuffer> back = ReadPng(Path("a.png"), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, fb);
  // Writing again replaces the picture as a whole.
  TFramebuffer other(3, 9, Rgb(0, 128, 128));
  ASSERT_TRUE(WritePng(other, Path("a.png"), &error)) << error;
  // The result is an optional, and an empty one never equals a picture, so a failed read fails
  // here as well.
  EXPECT_EQ(ReadPng(Path("a.png")), other);
  // Nothing of the temporary file is left beside the picture.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir_), fs::directory_iterator()), 1);
}

TEST_F(PngFiles, OtherReadersSeeTheSameColours) {
  // Read through libpng's own simple interface, so a channel mix-up shared by our writer and our
  // reader cannot hide behind a round trip.
  TFramebuffer fb(2, 1);
  // Red and dark blue are not symmetric: with red and blue exchanged the six bytes would read 0,
  // 0, 255, 128, 0, 0.
  fb.SetPixel(0, 0, Rgb(255, 0, 0));
  fb.SetPixel(1, 0, Rgb(0, 0, 128));
  ASSERT_TRUE(WritePng(fb, Path("c.png")));
  png_image image{};
  // libpng refuses the structure unless its version is set before the first call.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, Path("c.png").c_str()));
  EXPECT_EQ(image.width, 2u);
  EXPECT_EQ(image.height, 1u);
  // The begin call fills in the file's own format, so the wanted one is set after it; the finish
  // call then converts to three bytes a pixel, six for this picture.
  image.format = PNG_FORMAT_RGB;
  unsigned char rgb[6] = {};
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb, 0, nullptr));
  EXPECT_EQ(std::vector<int>(rgb, rgb + 6), (std::vector<int>{255, 0, 0, 0, 0, 128}));
}

TEST_F(PngFiles, ReadsGreyAlphaAndPalettePicturesOfOtherWriters) {
  struct Case {
    const char* Name;
    png_uint_32 Format;
    std::vector<unsigned char> Pixel;  // one pixel in that format
    TRgb Expect;
  } cases[] = {
      {"gray", PNG_FORMAT_GRAY, {100}, Rgb(100, 100, 100)},
      {"rgba", PNG_FORMAT_RGBA, {10, 20, 30, 255}, Rgb(10, 20, 30)},
      {"bgr", PNG_FORMAT_BGR, {30, 20, 10}, Rgb(10, 20, 30)},
      {"palette", PNG_FORMAT_RGB_COLORMAP, {0}, Rgb(0, 128, 128)},
  };
  for (const Case& c : cases) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 1;
    image.height = 1;
    image.format = c.Format;
    unsigned char colormap[3] = {0, 128, 128};
    // A palette picture needs its entry count before it is written. Its one pixel, 0, is an index,
    // and entry 0 is (0, 128, 128), the colour expected back.
    if (c.Format & PNG_FORMAT_FLAG_COLORMAP) image.colormap_entries = 1;
    std::string file = Path(std::string(c.Name) + ".png");
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, c.Pixel.data(), 0,
                                        (c.Format & PNG_FORMAT_FLAG_COLORMAP) ? colormap : nullptr))
        << c.Name;
    std::string error;
    auto fb = ReadPng(file, &error);
    ASSERT_TRUE(fb) << c.Name << ": " << error;
    EXPECT_EQ(fb->Pixel(0, 0), c.Expect) << c.Name;
  }
}

TEST_F(PngFiles, FailedWritesSayWhyAndLeaveNoFile) {
  std::string error;
  EXPECT_FALSE(WritePng(TFramebuffer(), Path("empty.png"), &error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(Path("empty.png")));

  // Cleared so that the message of the first failure cannot pass for that of the second.
  error.clear();
  EXPECT_FALSE(WritePng(TFramebuffer(2, 2), Path("no/such/dir/x.png"), &error));
  EXPECT_NE(error.find("no/such/dir/x.png"), std::string::npos) << error;
  EXPECT_FALSE(WritePng(TFramebuffer(2, 2), Path("no/such/dir/y.png")));  // no error pointer is fine
}

TEST_F(PngFiles, BadFilesAreErrorsNotCrashes) {
  TFramebuffer fb(16, 16, Rgb(10, 20, 30));
  ASSERT_TRUE(WritePng(fb, Path("good.png")));
  std::ifstream in(Path("good.png"), std::ios::binary);
  std::string good((std::istreambuf_iterator<char>(in)), {});
  WriteBytes("truncated.png", good.substr(0, good.size() / 2));
  WriteBytes("text.png", "this is not a picture");
  // The first eight bytes are the PNG signature alone, so the file passes as a PNG and fails only
  // when the rest is read.
  WriteBytes("header_only.png", good.substr(0, 8));
  // A picture wider than any window is refused before memory is taken for it.
  {
    // Written by libpng as a valid file of one grey row, so its width is the only reason to refuse
    // it.
    png_image wide{};
    wide.version = PNG_IMAGE_VERSION;
    wide.width = 20000;
    wide.height = 1;
    wide.format = PNG_FORMAT_GRAY;
    std::vector<unsigned char> row(20000, 7);
    ASSERT_TRUE(png_image_write_to_file(&wide, Path("wide.png").c_str(), 0, row.data(), 0, nullptr));
  }
  struct Case {
    const char* File;
    const char* Expect;
  } cases[] = {
      {"wide.png", "exceeds"},
      {"missing.png", "cannot open"},
      {"text.png", "not a PNG"},
      {"header_only.png", "cannot read"},
      {"truncated.png", "cannot read"},
  };
  // No file named missing.png is ever written, which makes it the case of a file that cannot be
  // opened.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadPng(Path(c.File), &error)) << c.File;
    EXPECT_NE(error.find(c.Expect), std::string::npos) << c.File << ": " << error;
  }
}

}  // namespace
}  // namespace vespra::test
