// vespra_glyphs: rasterises, at build time, the glyph sets the dialogs draw and writes them as the
// C++ source of the embedded table. The sets are every face, height and style the stored layouts
// name and those given with --font, each at the device height of every --scale, as the painter
// draws it (platform/gfx/Scale.h).
//
//   vespra_glyphs --output FILE --scale S... --default-font FONT [--font FONT]... LAYOUT...
//
// FONT is FAMILY:HEIGHT[-HEIGHT][:bold][:italic]; a range gives every height in it. A scale is a
// multiple of a quarter from 1 to 4. The default font is the one a layout's outermost object
// starts with; it is embedded too.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/FaceKey.h"
#include "platform/gfx/Scale.h"
#include "tools/glyphs/GlyphSetWriter.h"
#include "tools/glyphs/LayoutFonts.h"

namespace vespra::glyphs {
namespace {

struct TOptions {
  std::string Output;
  std::vector<int> ScaleQuarters;
  std::vector<gfx::TFontSpec> Fonts;
  gfx::TFontSpec DefaultFont;
  bool HasDefaultFont = false;
  std::vector<std::string> Layouts;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "vespra_glyphs: %s\n", message.c_str());
  return 1;
}

bool ParseNumber(const std::string& text, int* out) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 1 || value > 512) return false;
  *out = int(value);
  return true;
}

// "1", "1.25", "2.5" ... as quarters.
bool ParseScale(const std::string& text, int* quarters) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(value >= 1 && value <= 4)) return false;
  *quarters = int(value * 4);
  return *quarters == value * 4;
}

// FAMILY:HEIGHT[-HEIGHT][:bold][:italic], one font for each height.
bool ParseFont(const std::string& text, std::vector<gfx::TFontSpec>* out) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (parts.size() < 2 || parts[0].empty()) return false;
  gfx::TFontSpec font;
  font.Family = parts[0];
  for (std::size_t i = 2; i < parts.size(); ++i) {
    if (parts[i] == "bold") font.Bold = true;
    else if (parts[i] == "italic") font.Italic = true;
    else return false;
  }
  const std::size_t dash = parts[1].find('-');
  int low = 0, high = 0;
  if (!ParseNumber(parts[1].substr(0, dash), &low)) return false;
  high = low;
  if (dash != std::string::npos && (!ParseNumber(parts[1].substr(dash + 1), &high) || high < low)) return false;
  for (int height = low; height <= high; ++height) {
    font.PixelHeight = height;
    out->push_back(font);
  }
  return true;
}

bool ParseOptions(int argc, char** argv, TOptions* options, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--output") {
      if (!value(&options->Output)) return *error = "--output needs a file", false;
    } else if (arg == "--scale") {
      int quarters = 0;
      if (!value(&v) || !ParseScale(v, &quarters)) return *error = "--scale needs a multiple of 0.25 from 1 to 4", false;
      options->ScaleQuarters.push_back(quarters);
    } else if (arg == "--font" || arg == "--default-font") {
      std::vector<gfx::TFontSpec> fonts;
      if (!value(&v) || !ParseFont(v, &fonts))
        return *error = arg + " needs FAMILY:HEIGHT[-HEIGHT][:bold][:italic], not '" + v + "'", false;
      if (arg == "--default-font") {
        if (fonts.size() != 1) return *error = "--default-font takes one height", false;
        options->DefaultFont = fonts.front();
        options->HasDefaultFont = true;
      }
      options->Fonts.insert(options->Fonts.end(), fonts.begin(), fonts.end());
    } else if (!arg.empty() && arg[0] == '-') {
      return *error = "unknown option " + arg, false;
    } else {
      options->Layouts.push_back(arg);
    }
  }
  if (options->Output.empty()) return *error = "no --output given", false;
  if (options->ScaleQuarters.empty()) return *error = "no --scale given", false;
  if (!options->HasDefaultFont) return *error = "no --default-font given", false;
  return true;
}

int Run(int argc, char** argv) {
  TOptions options;
  std::string error;
  if (!ParseOptions(argc, argv, &options, &error)) return Fail(error);
  std::vector<gfx::TFontSpec> fonts = options.Fonts;
  for (const std::string& layout : options.Layouts) {
    auto found = FontsOfLayout(layout, options.DefaultFont, &error);
    if (!found) return Fail(error);
    fonts.insert(fonts.end(), found->begin(), found->end());
  }
  std::set<gfx::detail::TFaceKey> keys;
  for (const gfx::TFontSpec& font : fonts)
    for (int quarters : options.ScaleQuarters) {
      // The device height of the layout height, rounded as the painter rounds it.
      gfx::TFontSpec scaled = font;
      scaled.PixelHeight = gfx::TScale::FromQuarters(quarters)->Device(gfx::detail::FaceKeyOf(font).Height);
      keys.insert(gfx::detail::FaceKeyOf(scaled));
    }
  TGlyphSetWriter writer;
  for (const gfx::detail::TFaceKey& key : keys)
    if (!writer.Add(key, &error)) return Fail(error);
  if (!writer.Write(options.Output, &error)) return Fail(error);
  std::printf("vespra_glyphs: %s\n", writer.Summary().c_str());
  return 0;
}

}  // namespace
}  // namespace vespra::glyphs

int main(int argc, char** argv) { return vespra::glyphs::Run(argc, argv); }
