#pragma once
// Rasterises glyph sets through the run-time FreeType path and writes them as the C++ source of
// the embedded table (platform/gfx/EmbeddedGlyphs.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/FaceKey.h"
#include "platform/gfx/Glyph.h"

namespace vespra::glyphs {

class TGlyphSetWriter {
 public:
  // Rasterises every character of code page 1252 for the key; false with the reason when no face
  // can be opened for it or a glyph does not fit the packing.
  bool Add(const gfx::detail::TFaceKey& key, std::string* error);

  // Writes the source, replacing `path` only once it is complete; false with the reason.
  bool Write(const std::string& path, std::string* error) const;

  // One line for the build log: the sets, and the bytes the boxes and the packing take.
  std::string Summary() const;

 private:
  struct TSet {
    gfx::detail::TFaceKey Key;
    std::string File;
    gfx::detail::TFaceMetrics Metrics;
    std::vector<std::uint32_t> Offsets;
    std::vector<std::uint8_t> Data;
  };

  std::string Source() const;

  std::vector<TSet> Sets_;
  std::size_t Glyphs_ = 0;
  std::size_t RasterBytes_ = 0;  // coverage in the boxes FreeType renders
  std::size_t TightBytes_ = 0;   // coverage in the boxes of the ink
  std::size_t PackedBytes_ = 0;  // packed, before equal glyphs share their bytes
};

}  // namespace vespra::glyphs
