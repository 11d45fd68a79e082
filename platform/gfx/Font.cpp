/*
 * Answers questions about a font by getting its cached face handle and passing that to the detail
 * functions. MeasureText skips building a list of lines when IsOneLine accepts the text.
 */
#include "platform/gfx/Font.h"

#include <algorithm>

#include "platform/gfx/FontCache.h"
#include "platform/gfx/TextLayout.h"

namespace vespra::gfx {

TFontMetrics MetricsOf(const TFontSpec& font) { return detail::MetricsOf(detail::FaceFor(font)); }

TSize MeasureText(const TFontSpec& font, std::string_view text, unsigned flags, int maxWidth) {
  detail::TFaceHandle face = detail::FaceFor(font);
  const int lineHeight = detail::MetricsOf(face).LineHeight;
  if (detail::IsOneLine(text, flags, maxWidth)) return {detail::LineWidth(face, text, flags), lineHeight};
  std::vector<detail::TLaidLine> lines = detail::LayOut(face, text, flags, maxWidth);
  TSize size;
  for (const detail::TLaidLine& line : lines) size.Width = std::max(size.Width, line.Width);
  // Two lines of widths 40 and 55 at line height 15 measure 55 by 30.
  size.Height = int(lines.size()) * lineHeight;
  return size;
}

std::string ResolvedFaceFile(const TFontSpec& font) { return detail::FileOf(detail::FaceFor(font)); }

}  // namespace vespra::gfx
