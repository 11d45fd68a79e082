#pragma once
// A face drawn from an embedded glyph set: glyphs are unpacked the first time they are asked for.
#include "platform/gfx/EmbeddedGlyphs.h"
#include "platform/gfx/RasterFace.h"

namespace vespra::gfx::detail {

class TEmbeddedFace final : public TRasterFace {
 public:
  explicit TEmbeddedFace(const TEmbeddedGlyphSet& set);

  const TFaceMetrics& Metrics() const override { return Metrics_; }
  const std::string& File() const override { return File_; }
  // Characters outside code page 1252 are not embedded: they draw nothing and take no room.
  TGlyph Render(char32_t code) override;

 private:
  const TEmbeddedGlyphSet& Set_;
  TFaceMetrics Metrics_;
  std::string File_;
};

}  // namespace vespra::gfx::detail
