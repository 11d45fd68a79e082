// The FreeType fallback: faces rasterised at run time, for sizes and families that no embedded set
// holds. The glyph tool rasterises the embedded sets through this same code at build time, so a
// glyph looks the same whichever way it comes. FreeType is opened on first use, never linked.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_SIZES_H
#include FT_MODULE_H
#include FT_DRIVER_H

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/gfx/FaceResolver.h"
#include "platform/gfx/RasterFace.h"
#include "platform/gfx/SharedLibrary.h"

namespace vespra::gfx::detail {
namespace {

struct TFreeTypeApi {
  decltype(&FT_Init_FreeType) InitFreeType = nullptr;
  decltype(&FT_Done_FreeType) DoneFreeType = nullptr;
  decltype(&FT_Property_Set) PropertySet = nullptr;
  decltype(&FT_New_Face) NewFace = nullptr;
  decltype(&FT_Select_Charmap) SelectCharmap = nullptr;
  decltype(&FT_New_Size) NewSize = nullptr;
  decltype(&FT_Activate_Size) ActivateSize = nullptr;
  decltype(&FT_Set_Pixel_Sizes) SetPixelSizes = nullptr;
  decltype(&FT_Get_Char_Index) GetCharIndex = nullptr;
  decltype(&FT_Load_Glyph) LoadGlyph = nullptr;
  decltype(&FT_GlyphSlot_Oblique) GlyphSlotOblique = nullptr;
  decltype(&FT_GlyphSlot_Embolden) GlyphSlotEmbolden = nullptr;
  decltype(&FT_Render_Glyph) RenderGlyph = nullptr;
};

// FreeType's library object and the face files opened in it, for the life of the process.
class TEngine {
 public:
  TEngine() {
    TSharedLibrary library("libfreetype.so.6");
    library.Bind(Api.InitFreeType, "FT_Init_FreeType");
    library.Bind(Api.DoneFreeType, "FT_Done_FreeType");
    library.Bind(Api.PropertySet, "FT_Property_Set");
    library.Bind(Api.NewFace, "FT_New_Face");
    library.Bind(Api.SelectCharmap, "FT_Select_Charmap");
    library.Bind(Api.NewSize, "FT_New_Size");
    library.Bind(Api.ActivateSize, "FT_Activate_Size");
    library.Bind(Api.SetPixelSizes, "FT_Set_Pixel_Sizes");
    library.Bind(Api.GetCharIndex, "FT_Get_Char_Index");
    library.Bind(Api.LoadGlyph, "FT_Load_Glyph");
    library.Bind(Api.GlyphSlotOblique, "FT_GlyphSlot_Oblique");
    library.Bind(Api.GlyphSlotEmbolden, "FT_GlyphSlot_Embolden");
    library.Bind(Api.RenderGlyph, "FT_Render_Glyph");
    if (!library.Complete() || Api.InitFreeType(&Library_) != 0) {
      Library_ = nullptr;
      return;
    }
    // The full hinting of the TrueType instructions snaps stems to whole pixels in both
    // directions, which small dialog text needs to read crisply; the newer default hints only
    // vertically and smears 11-pixel stems over two columns.
    FT_UInt version = TT_INTERPRETER_VERSION_35;
    Api.PropertySet(Library_, "truetype", "interpreter-version", &version);
  }

  ~TEngine() {
    // Faces are released with the library, and the sizes of the open faces with their faces.
    if (Library_) Api.DoneFreeType(Library_);
  }

  TEngine(const TEngine&) = delete;
  TEngine& operator=(const TEngine&) = delete;

  bool Usable() const { return Library_ != nullptr; }

  // The face of a file, opened once; null when it does not open (remembered, so that a broken
  // file is not retried for every size).
  FT_Face Face(const TResolvedFace& resolved) {
    auto key = std::make_pair(resolved.File, resolved.Index);
    auto found = Faces_.find(key);
    if (found != Faces_.end()) return found->second;
    FT_Face face = nullptr;
    if (Api.NewFace(Library_, resolved.File.c_str(), resolved.Index, &face) != 0) face = nullptr;
    if (face) Api.SelectCharmap(face, FT_ENCODING_UNICODE);
    Faces_.emplace(key, face);
    return face;
  }

  TFreeTypeApi Api;

 private:
  FT_Library Library_ = nullptr;
  std::map<std::pair<std::string, int>, FT_Face> Faces_;
};

TEngine& Engine() {
  static TEngine engine;
  return engine;
}

// A font-unit length at the size's vertical scale (16.16), in whole pixels rounded half away from
// zero. The product is exact in 64 bits, so this is the rounding of the exact length.
int ScaledPixels(long units, FT_Fixed yScale) {
  const std::int64_t product = std::int64_t(units) * std::int64_t(yScale);
  const std::int64_t magnitude = (product < 0 ? -product : product) + (std::int64_t(1) << 21);
  const int pixels = int(magnitude >> 22);
  return product < 0 ? -pixels : pixels;
}

class TFreeTypeFace final : public TRasterFace {
 public:
  TFreeTypeFace(FT_Face face, FT_Size size, std::string file, bool synthBold, bool synthItalic)
      : Face_(face), Size_(size), File_(std::move(file)), SynthBold_(synthBold), SynthItalic_(synthItalic) {
    const FT_Size_Metrics& m = face->size->metrics;
    Metrics_.Line.Ascent = int((m.ascender + 63) >> 6);
    Metrics_.Line.Descent = int((-m.descender + 63) >> 6);
    Metrics_.Line.LineHeight = Metrics_.Line.Ascent + Metrics_.Line.Descent;
    if (FT_IS_SCALABLE(face)) {
      Metrics_.UnderlineOffset = std::max(1, ScaledPixels(-face->underline_position, m.y_scale));
      Metrics_.UnderlineThickness = std::max(1, ScaledPixels(face->underline_thickness, m.y_scale));
    }
  }

  const TFaceMetrics& Metrics() const override { return Metrics_; }
  const std::string& File() const override { return File_; }

  TGlyph Render(char32_t code) override {
    const TFreeTypeApi& ft = Engine().Api;
    TGlyph glyph;
    if (ft.ActivateSize(Size_) != 0) return glyph;
    FT_UInt index = ft.GetCharIndex(Face_, FT_ULong(code));
    // The font's own hinting keeps stems on whole pixels, which is what keeps 11- to 13-pixel
    // dialog text crisp.
    if (ft.LoadGlyph(Face_, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return glyph;
    FT_GlyphSlot slot = Face_->glyph;
    if (SynthItalic_) ft.GlyphSlotOblique(slot);
    if (SynthBold_) ft.GlyphSlotEmbolden(slot);
    glyph.Advance = int((slot->advance.x + 32) >> 6);
    if (ft.RenderGlyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bm = slot->bitmap;
    glyph.Left = slot->bitmap_left;
    glyph.Top = slot->bitmap_top;
    glyph.Width = int(bm.width);
    glyph.Height = int(bm.rows);
    glyph.Coverage.resize(std::size_t(glyph.Width) * glyph.Height);
    for (int y = 0; y < glyph.Height; ++y) {
      const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
      for (int x = 0; x < glyph.Width; ++x) {
        std::uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
        glyph.Coverage[std::size_t(y) * glyph.Width + x] = v;
      }
    }
    return glyph;
  }

 private:
  // Both belong to the engine: the size goes with its face when the engine is done, which may be
  // before this object goes at the end of the process.
  FT_Face Face_;
  FT_Size Size_;
  std::string File_;
  bool SynthBold_, SynthItalic_;
  TFaceMetrics Metrics_;
};

}  // namespace

std::unique_ptr<TRasterFace> OpenFallbackFace(const TFaceKey& key) {
  TEngine& engine = Engine();
  if (!engine.Usable()) return nullptr;
  std::optional<TResolvedFace> resolved = ResolveFace(key.Face, key.Bold, key.Italic);
  if (!resolved) return nullptr;
  FT_Face face = engine.Face(*resolved);
  if (!face) return nullptr;
  FT_Size size = nullptr;
  const TFreeTypeApi& ft = engine.Api;
  if (ft.NewSize(face, &size) != 0 || ft.ActivateSize(size) != 0 || ft.SetPixelSizes(face, 0, FT_UInt(key.Height)) != 0)
    return nullptr;
  return std::make_unique<TFreeTypeFace>(face, size, resolved->File, key.Bold && !resolved->IsBold,
                                         key.Italic && !resolved->IsItalic);
}

}  // namespace vespra::gfx::detail
