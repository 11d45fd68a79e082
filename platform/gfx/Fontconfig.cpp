#include "platform/gfx/Fontconfig.h"

#include <fontconfig/fontconfig.h>

#include "platform/gfx/SharedLibrary.h"

namespace vespra::gfx::detail {
namespace {

struct TFontconfigApi {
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
const TFontconfigApi* Fontconfig() {
  static const TFontconfigApi* const api = []() -> const TFontconfigApi* {
    TSharedLibrary library("libfontconfig.so.1");
    static TFontconfigApi fc;
    library.Bind(fc.Init, "FcInit");
    library.Bind(fc.PatternCreate, "FcPatternCreate");
    library.Bind(fc.PatternDestroy, "FcPatternDestroy");
    library.Bind(fc.PatternAddString, "FcPatternAddString");
    library.Bind(fc.PatternAddInteger, "FcPatternAddInteger");
    library.Bind(fc.PatternAddBool, "FcPatternAddBool");
    library.Bind(fc.PatternGetString, "FcPatternGetString");
    library.Bind(fc.PatternGetInteger, "FcPatternGetInteger");
    library.Bind(fc.ConfigSubstitute, "FcConfigSubstitute");
    library.Bind(fc.DefaultSubstitute, "FcDefaultSubstitute");
    library.Bind(fc.FontMatch, "FcFontMatch");
    // fontconfig's current configuration, shared with the host if it uses fontconfig too: loaded
    // once from fontconfig's caches and kept by fontconfig for the life of the process.
    if (!library.Complete() || fc.Init() != FcTrue) return nullptr;
    return &fc;
  }();
  return api;
}

}  // namespace

std::optional<TResolvedFace> FontconfigMatch(const std::string& family, bool bold, bool italic) {
  const TFontconfigApi* fc = Fontconfig();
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
  std::optional<TResolvedFace> out;
  FcChar8* file = nullptr;
  if (fc->PatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    TResolvedFace r;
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

}  // namespace vespra::gfx::detail
