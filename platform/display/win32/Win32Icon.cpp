/*
 * Copies a framebuffer into a 32-bit DIB section, builds a matching one-bit mask in the same pass,
 * and has CreateIconIndirect combine the two. Both bitmaps are temporary and are deleted whether
 * or not the icon could be made, so the caller is left owning just the returned handle.
 */
#include "platform/display/win32/Win32Icon.h"

#include <algorithm>
#include <vector>

namespace vespra::display {

HICON IconFromPicture(const gfx::TFramebuffer& picture) {
  const int width = picture.Width(), height = picture.Height();
  if (width <= 0 || height <= 0) return nullptr;
  const std::size_t count = std::size_t(width) * std::size_t(height);
  const std::uint32_t* pixels = picture.Data();
  // With every top byte zero the picture carries no opacity, and taking those bytes as alpha would
  // make the whole icon transparent.
  const bool hasAlpha = std::any_of(pixels, pixels + count, [](std::uint32_t p) { return (p >> 24) != 0; });

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first, as the framebuffer
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!colour) return nullptr;
  auto* out = static_cast<std::uint32_t*>(bits);
  // The mask: one bit a pixel, rows of whole 16-bit words, set where the pixel is transparent.
  const std::size_t stride = std::size_t((width + 15) / 16 * 2);
  // A width of 17 gives (17 + 15) / 16 * 2 = 4 bytes a row.
  std::vector<unsigned char> mask(stride * std::size_t(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
      const std::uint32_t alpha = hasAlpha ? p >> 24 : 0xFF;
      out[std::size_t(y) * std::size_t(width) + std::size_t(x)] = (p & 0xFFFFFF) | alpha << 24;
      // The leftmost pixel is the high bit: x = 10 sets 0x80 >> 2 = 0x20 in the row's second byte.
      if (alpha == 0) mask[std::size_t(y) * stride + std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    }
  HBITMAP maskBitmap = CreateBitmap(width, height, 1, 1, mask.data());
  ICONINFO icon{};
  icon.fIcon = TRUE;
  icon.hbmColor = colour;
  icon.hbmMask = maskBitmap;
  HICON result = maskBitmap ? CreateIconIndirect(&icon) : nullptr;
  // The icon holds copies of both bitmaps.
  DeleteObject(colour);
  if (maskBitmap) DeleteObject(maskBitmap);
  return result;
}

}  // namespace vespra::display
