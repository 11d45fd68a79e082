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
  // Read from the packed glyph's header, nothing unpacked.
  std::optional<int> AdvanceOf(char32_t code) override;

 private:
  // Where the packed glyph of a character starts, and how many bytes of the set follow; null for
  // a character the set does not hold.
  const std::uint8_t* PackedOf(char32_t code, std::size_t* size) const;
  const TEmbeddedGlyphSet& Set_;
  TFaceMetrics Metrics_;
  std::string File_;
};

}  // namespace vespra::gfx::detail
