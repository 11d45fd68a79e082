#include "platform/gfx/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_SIZES_H
#include FT_MODULE_H
#include FT_DRIVER_H
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <type_traits>
#include <unordered_map>

namespace vespra::gfx::detail {

class TSizedFace {
 public:
  FT_Face Face = nullptr;  // shared between sizes of one file; owned by the cache
  FT_Size Size = nullptr;
  std::string File;
  bool SynthBold = false, SynthItalic = false;
  TFontMetrics Metrics;
  int UnderlineOffset = 1, UnderlineThickness = 1;
  std::unordered_map<char32_t, TGlyph> Glyphs;
};

namespace {

struct TResolved {
  std::string File;
  int Index = 0;
  bool IsBold = false, IsItalic = false;
};

// The families the stored layouts name, all of which were sans faces on the original system.
bool IsLayoutSansFamily(const std::string& lower) {
  return lower == "system" || lower == "ms sans serif" || lower == "arial";
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Liberation Sans at the places distributions install it. Finding it here spares start-up the
// fontconfig configuration load, which is the slow part of opening the first dialog.
std::optional<TResolved> DirectLiberationSans(bool bold, bool italic) {
  static const char* const kDirs[] = {
      "/usr/share/fonts/truetype/liberation/", "/usr/share/fonts/truetype/liberation2/",
      "/usr/share/fonts/liberation-sans/",     "/usr/share/fonts/liberation/",
      "/usr/share/fonts/TTF/",
  };
  const char* style = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
  for (const char* dir : kDirs) {
    std::string path = std::string(dir) + "LiberationSans-" + style + ".ttf";
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return TResolved{path, 0, bold, italic};
  }
  return std::nullopt;
}

// fontconfig, opened the first time a family is not found directly. The dialogs' own families
// never need it, and loading it with the XML parser it depends on cost every start a fifth of a
// millisecond. It stays loaded once opened: its configuration lives in it.
struct TFontconfig {
  decltype(&FcInit) Init = nullptr;
  decltype(&FcPatternCreate) PatternCreate = nullptr;
  decltype(&FcPatternDestroy) PatternDestroy = nullptr;
  decltype(&FcPatternAddString) PatternAddString = nullptr;
  decltype(&FcPatternAddInteger) PatternAddInteger = nullptr;
  decltype(&FcPatternAddBool) PatternAddBool = nullptr;
  decltype(&FcPatternGetString) PatternGetString = nullptr;
  decltype(&FcPatternGetInteger) PatternGetInteger = nullptr;
  decltype(&FcConfigSubstitute) ConfigSubstitute = nullptr;
  decltype(&FcDefaultSubstitute) DefaultSubstitute = nullptr;
  decltype(&FcFontMatch) FontMatch = nullptr;
};

// The functions, or null when fontconfig is not installed or does not start.
const TFontconfig* Fontconfig() {
  static const TFontconfig* const api = []() -> const TFontconfig* {
    void* library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return nullptr;
    static TFontconfig fc;
    bool complete = true;
    auto bind = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      complete = complete && function;
    };
    bind(fc.Init, "FcInit");
    bind(fc.PatternCreate, "FcPatternCreate");
    bind(fc.PatternDestroy, "FcPatternDestroy");
    bind(fc.PatternAddString, "FcPatternAddString");
    bind(fc.PatternAddInteger, "FcPatternAddInteger");
    bind(fc.PatternAddBool, "FcPatternAddBool");
    bind(fc.PatternGetString, "FcPatternGetString");
    bind(fc.PatternGetInteger, "FcPatternGetInteger");
    bind(fc.ConfigSubstitute, "FcConfigSubstitute");
    bind(fc.DefaultSubstitute, "FcDefaultSubstitute");
    bind(fc.FontMatch, "FcFontMatch");
    // fontconfig's current configuration, shared with the host if it uses fontconfig too: loaded
    // once from fontconfig's caches and kept by fontconfig for the life of the process.
    if (!complete || fc.Init() != FcTrue) return nullptr;
    return &fc;
  }();
  return api;
}

std::optional<TResolved> FontconfigMatch(const std::string& family, bool bold, bool italic) {
  const TFontconfig* fc = Fontconfig();
  if (!fc) return std::nullopt;
  // Passing no configuration below means "the current one", so a host that replaces it leaves us
  // nothing stale.
  FcConfig* config = nullptr;
  FcPattern* pattern = fc->PatternCreate();
  if (!pattern) return std::nullopt;
  fc->PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // The generic family after the named one: "any installed sans" when the name is unknown.
  fc->PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  fc->PatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc->PatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  fc->PatternAddBool(pattern, FC_SCALABLE, FcTrue);
  fc->ConfigSubstitute(config, pattern, FcMatchPattern);
  fc->DefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = fc->FontMatch(config, pattern, &result);
  fc->PatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<TResolved> out;
  FcChar8* file = nullptr;
  if (fc->PatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    TResolved r;
    r.File = reinterpret_cast<const char*>(file);
    int value = 0;
    if (fc->PatternGetInteger(match, FC_INDEX, 0, &value) == FcResultMatch) r.Index = value;
    if (fc->PatternGetInteger(match, FC_WEIGHT, 0, &value) == FcResultMatch) r.IsBold = value >= FC_WEIGHT_DEMIBOLD;
    if (fc->PatternGetInteger(match, FC_SLANT, 0, &value) == FcResultMatch) r.IsItalic = value != FC_SLANT_ROMAN;
    out = r;
  }
  fc->PatternDestroy(match);
  return out;
}

std::optional<TResolved> Resolve(const std::string& family, bool bold, bool italic) {
  std::string lower = Lower(family);
  if (IsLayoutSansFamily(lower) || lower == "liberation sans" || lower.empty()) {
    if (auto direct = DirectLiberationSans(bold, italic)) return direct;
    return FontconfigMatch("Liberation Sans", bold, italic);
  }
  return FontconfigMatch(family, bold, italic);
}

class TCache {
 public:
  ~TCache() {
    // Faces are released with the library; sizes go with their faces.
    if (Library_) FT_Done_FreeType(Library_);
  }

  std::mutex Mutex;

  TSizedFace* Face(const TFontSpec& font) {
    // "System" is the bold system font of the original platform.
    bool bold = font.Bold || Lower(font.Family) == "system";
    // No dialog text is larger than 512 pixels; a wild value must neither overflow nor exhaust memory.
    long long requested = font.PixelHeight;
    int height = int(std::min<long long>(requested < 0 ? -requested : requested, 512));
    if (height == 0) height = 13;
    auto key = std::make_tuple(Lower(font.Family), height, bold, font.Italic);
    auto found = Sized_.find(key);
    if (found != Sized_.end()) return found->second.get();

    auto sized = std::make_unique<TSizedFace>();
    if (FT_Face face = OpenFace(font.Family, bold, font.Italic, sized.get())) {
      if (FT_New_Size(face, &sized->Size) == 0 && FT_Activate_Size(sized->Size) == 0 &&
          FT_Set_Pixel_Sizes(face, 0, FT_UInt(height)) == 0) {
        sized->Face = face;
        const FT_Size_Metrics& m = face->size->metrics;
        sized->Metrics.Ascent = int((m.ascender + 63) >> 6);
        sized->Metrics.Descent = int((-m.descender + 63) >> 6);
        if (FT_IS_SCALABLE(face)) {
          double scale = double(m.y_scale) / 65536.0 / 64.0;
          sized->UnderlineOffset = std::max(1, int(std::lround(-face->underline_position * scale)));
          sized->UnderlineThickness = std::max(1, int(std::lround(face->underline_thickness * scale)));
        }
      } else {
        sized->File.clear();
      }
    }
    if (!sized->Face) {
      // No usable face: text measures by a nominal line and draws nothing, rather than failing.
      sized->Metrics.Ascent = height * 4 / 5;
      sized->Metrics.Descent = height - sized->Metrics.Ascent;
    }
    sized->Metrics.LineHeight = sized->Metrics.Ascent + sized->Metrics.Descent;
    TSizedFace* raw = sized.get();
    Sized_.emplace(key, std::move(sized));
    return raw;
  }

  const TGlyph& Glyph(TSizedFace* sized, char32_t code) {
    auto found = sized->Glyphs.find(code);
    if (found != sized->Glyphs.end()) return found->second;
    TGlyph glyph;
    if (sized->Face && code >= 0x20) Render(sized, code, &glyph);
    return sized->Glyphs.emplace(code, std::move(glyph)).first->second;
  }

 private:
  FT_Face OpenFace(const std::string& family, bool bold, bool italic, TSizedFace* sized) {
    if (!Library_) {
      if (FT_Init_FreeType(&Library_) != 0) {
        Library_ = nullptr;
        return nullptr;
      }
      // The full hinting of the TrueType instructions snaps stems to whole pixels in both
      // directions, which small dialog text needs to read crisply; the newer default hints only
      // vertically and smears 11-pixel stems over two columns.
      FT_UInt version = TT_INTERPRETER_VERSION_35;
      FT_Property_Set(Library_, "truetype", "interpreter-version", &version);
    }
    std::optional<TResolved> resolved = Resolve(family, bold, italic);
    if (!resolved) return nullptr;
    sized->File = resolved->File;
    sized->SynthBold = bold && !resolved->IsBold;
    sized->SynthItalic = italic && !resolved->IsItalic;
    auto key = std::make_pair(resolved->File, resolved->Index);
    auto found = Faces_.find(key);
    if (found != Faces_.end()) return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(Library_, resolved->File.c_str(), resolved->Index, &face) != 0) face = nullptr;
    if (face) FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    Faces_.emplace(key, face);  // a failure is remembered too, so it is not retried for every size
    return face;
  }

  static void Render(TSizedFace* sized, char32_t code, TGlyph* glyph) {
    FT_Face face = sized->Face;
    if (FT_Activate_Size(sized->Size) != 0) return;
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
    // The font's own hinting keeps stems on whole pixels, which is what keeps 11- to 13-pixel
    // dialog text crisp.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    if (sized->SynthItalic) FT_GlyphSlot_Oblique(slot);
    if (sized->SynthBold) FT_GlyphSlot_Embolden(slot);
    glyph->Advance = int((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bm = slot->bitmap;
    glyph->Left = slot->bitmap_left;
    glyph->Top = slot->bitmap_top;
    glyph->Width = int(bm.width);
    glyph->Height = int(bm.rows);
    glyph->Coverage.resize(std::size_t(glyph->Width) * glyph->Height);
    for (int y = 0; y < glyph->Height; ++y) {
      const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
      for (int x = 0; x < glyph->Width; ++x) {
        std::uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
        glyph->Coverage[std::size_t(y) * glyph->Width + x] = v;
      }
    }
  }

  FT_Library Library_ = nullptr;
  std::map<std::pair<std::string, int>, FT_Face> Faces_;
  std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<TSizedFace>> Sized_;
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

TFontMetrics MetricsOf(TFaceHandle face) { return face.Face->Metrics; }

void UnderlineOf(TFaceHandle face, int* offset, int* thickness) {
  *offset = face.Face->UnderlineOffset;
  *thickness = face.Face->UnderlineThickness;
}

const TGlyph& GlyphOf(TFaceHandle face, char32_t code) {
  std::lock_guard lock(Cache().Mutex);
  return Cache().Glyph(face.Face, code);
}

std::string FileOf(TFaceHandle face) { return face.Face->File; }

}  // namespace vespra::gfx::detail
