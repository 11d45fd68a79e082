#include "platform/gfx/FontCache.h"

#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/gfx/EmbeddedFace.h"
#include "platform/gfx/FaceKey.h"
#include "platform/gfx/RasterFace.h"
#include "platform/win/CodePage.h"

namespace vespra::gfx::detail {

class TSizedFace {
 public:
  std::unique_ptr<TRasterFace> Source;  // null when no face could be found at all
  TFaceMetrics Metrics;
  // Each byte's advance once it is known, as advance * 2 + 1 (0 while it is not). Text is
  // measured before it is drawn, and some of it is only measured (the layout height's face at
  // other scales than 1 places text and draws none), so an advance the face knows without
  // rendering is taken as it is.
  std::array<std::atomic<int>, 256> Advances{};
  // Each byte's glyph once it is made. Text looks a glyph up for every character it measures
  // and draws, so the look-up is one load, without the lock; the glyph is made and published
  // under the lock, once.
  std::array<std::atomic<const TGlyph*>, 256> ByByte{};
  std::deque<TGlyph> Glyphs;  // where ByByte points: a deque never moves what it holds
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
    // A dialog paints with a few descriptions, over and over: the last ones are held as they
    // were given, which spares working out their keys again.
    for (const TRecent& recent : Recent_)
      if (recent.Face && recent.Font.PixelHeight == font.PixelHeight && recent.Font.Bold == font.Bold &&
          recent.Font.Italic == font.Italic && recent.Font.Family == font.Family)
        return recent.Face;
    TSizedFace* face = Sized(FaceKeyOf(font));
    Recent_[NextRecent_] = {font, face};
    NextRecent_ = (NextRecent_ + 1) % Recent_.size();
    return face;
  }

  int Advance(TSizedFace* sized, unsigned char code) {
    std::optional<int> advance;
    if (const TGlyph* made = sized->ByByte[code].load(std::memory_order_relaxed))
      advance = made->Advance;
    else if (sized->Source && code >= 0x20)
      advance = sized->Source->AdvanceOf(win::Cp1252ToUnicode(code));
    if (!advance) advance = Glyph(sized, code).Advance;
    sized->Advances[code].store(*advance * 2 + 1, std::memory_order_release);
    return *advance;
  }

  const TGlyph& Glyph(TSizedFace* sized, unsigned char code) {
    if (const TGlyph* made = sized->ByByte[code].load(std::memory_order_relaxed)) return *made;
    TGlyph& glyph = sized->Glyphs.emplace_back();
    if (sized->Source && code >= 0x20) glyph = sized->Source->Render(win::Cp1252ToUnicode(code));
    sized->ByByte[code].store(&glyph, std::memory_order_release);
    return glyph;
  }

 private:
  struct TRecent {
    TFontSpec Font;
    TSizedFace* Face = nullptr;
  };

  TSizedFace* Sized(const TFaceKey& key) {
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

  std::map<TFaceKey, std::unique_ptr<TSizedFace>> Sized_;
  std::array<TRecent, 8> Recent_;
  std::size_t NextRecent_ = 0;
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

const TGlyph& GlyphOf(TFaceHandle face, unsigned char code) {
  if (const TGlyph* made = face.Face->ByByte[code].load(std::memory_order_acquire)) return *made;
  std::lock_guard lock(Cache().Mutex);
  return Cache().Glyph(face.Face, code);
}

int AdvanceOf(TFaceHandle face, unsigned char code) {
  const int known = face.Face->Advances[code].load(std::memory_order_acquire);
  if (known != 0) return (known - 1) / 2;
  std::lock_guard lock(Cache().Mutex);
  return Cache().Advance(face.Face, code);
}

std::string FileOf(TFaceHandle face) { return face.Face->Source ? face.Face->Source->File() : std::string(); }

}  // namespace vespra::gfx::detail
