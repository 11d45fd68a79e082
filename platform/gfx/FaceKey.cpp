#include "platform/gfx/FaceKey.h"

#include <algorithm>

namespace vespra::gfx::detail {
namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// The families the stored layouts name were all sans faces on the original system.
bool IsLayoutSansFamily(const std::string& lower) {
  return lower == "system" || lower == "ms sans serif" || lower == "arial" || lower == "liberation sans" ||
         lower.empty();
}

}  // namespace

int FaceHeightOf(const TFontSpec& font) {
  // No dialog text is larger than 512 pixels; a wild value must neither overflow nor exhaust memory.
  const long long requested = font.PixelHeight;
  const int height = int(std::min<long long>(requested < 0 ? -requested : requested, 512));
  return height == 0 ? 13 : height;
}

TFaceKey FaceKeyOf(const TFontSpec& font) {
  TFaceKey key;
  const std::string lower = Lower(font.Family);
  key.Face = IsLayoutSansFamily(lower) ? "liberation sans" : lower;
  key.Height = FaceHeightOf(font);
  key.Bold = font.Bold || lower == "system";
  key.Italic = font.Italic;
  return key;
}

}  // namespace vespra::gfx::detail
