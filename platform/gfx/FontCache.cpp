#include "platform/gfx/FontCache.h"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/gfx/EmbeddedFace.h"
#include "platform/gfx/FaceKey.h"
#include "platform/gfx/RasterFace.h"

namespace vespra::gfx::detail {

class TSizedFace {
 public:
  std::unique_ptr<TRasterFace> Source;  // null when no face could be found at all
  TFaceMetrics Metrics;
  std::unordered_map<char32_t, TGlyph> Glyphs;
};

namespace {

// The embedded set first: a dialog at an embedded size loads no font library. Then FreeType, for
// the sizes and families the library does not carry. A build or a system without FreeType draws
// the nearest embedded set rather than nothing.
std::unique_ptr<TRasterFace> OpenFace(const TFaceKey& key) {
  if (const TEmbeddedGlyphSet* set = FindEmbeddedSet(key)) return std::make_unique<TEmbeddedFace>(*set);
  if (std::unique_ptr<TRasterFace> rasterised = OpenFallbackFace(key)) return rasterised;
  if (const TEmbeddedGlyphSet* set = NearestEmbeddedSet(key)) return std::make_unique<TEmbeddedFace>(*set);
  return nullptr;
}

class TCache {
 public:
  std::mutex Mutex;

  TSizedFace* Face(const TFontSpec& font) {
    const TFaceKey key = FaceKeyOf(font);
    auto found = Sized_.find(key);
    if (found != Sized_.end()) return found->second.get();

    auto sized = std::make_unique<TSizedFace>();
    sized->Source = OpenFace(key);
    if (sized->Source) {
      sized->Metrics = sized->Source->Metrics();
    } else {
      // No usable face: text measures by a nominal line and draws nothing, rather than failing.
      sized->Metrics.Line.Ascent = key.Height * 4 / 5;
      sized->Metrics.Line.Descent = key.Height - sized->Metrics.Line.Ascent;
      sized->Metrics.Line.LineHeight = key.Height;
    }
    TSizedFace* raw = sized.get();
    Sized_.emplace(key, std::move(sized));
    return raw;
  }

  const TGlyph& Glyph(TSizedFace* sized, char32_t code) {
    auto found = sized->Glyphs.find(code);
    if (found != sized->Glyphs.end()) return found->second;
    TGlyph glyph;
    if (sized->Source && code >= 0x20) glyph = sized->Source->Render(code);
    return sized->Glyphs.emplace(code, std::move(glyph)).first->second;
  }

 private:
  std::map<TFaceKey, std::unique_ptr<TSizedFace>> Sized_;
};

TCache& Cache() {
  static TCache cache;
  return cache;
}

}  // namespace

TFaceHandle FaceFor(const TFontSpec& font) {
  std::lock_guard lock(Cache().Mutex);
  return {Cache().Face(font)};
}

TFontMetrics MetricsOf(TFaceHandle face) { return face.Face->Metrics.Line; }

void UnderlineOf(TFaceHandle face, int* offset, int* thickness) {
  *offset = face.Face->Metrics.UnderlineOffset;
  *thickness = face.Face->Metrics.UnderlineThickness;
}

const TGlyph& GlyphOf(TFaceHandle face, char32_t code) {
  std::lock_guard lock(Cache().Mutex);
  return Cache().Glyph(face.Face, code);
}

std::string FileOf(TFaceHandle face) { return face.Face->Source ? face.Face->Source->File() : std::string(); }

}  // namespace vespra::gfx::detail
