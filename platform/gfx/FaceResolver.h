#pragma once
// Which face file draws a family, for the glyphs rasterised with FreeType (at build time by the
// glyph tool, at run time for sizes that are not embedded).
#include <optional>
#include <string>

namespace vespra::gfx::detail {

struct TResolvedFace {
  std::string File;
  int Index = 0;  // the face's index in a collection file
  // The style the face itself has; what the request asks beyond it is synthesised.
  bool IsBold = false, IsItalic = false;
};

// `face` as a face key names it ("liberation sans" for the layouts' families). Liberation Sans
// is looked for where distributions install it, then through fontconfig; any other family through
// fontconfig, which offers the installed sans when the family is unknown. Nullopt when no face
// can be found.
std::optional<TResolvedFace> ResolveFace(const std::string& face, bool bold, bool italic);

}  // namespace vespra::gfx::detail
