#include "platform/gfx/FaceResolver.h"

#include <sys/stat.h>

#include "platform/gfx/Fontconfig.h"

namespace vespra::gfx::detail {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Liberation Sans at the places distributions install it. Finding it here spares the fontconfig
// configuration load, which is the slow part of opening a face.
std::optional<TResolvedFace> DirectLiberationSans(bool bold, bool italic) {
  static const char* const kDirs[] = {
      "/usr/share/fonts/truetype/liberation/", "/usr/share/fonts/truetype/liberation2/",
      "/usr/share/fonts/liberation-sans/",     "/usr/share/fonts/liberation/",
      "/usr/share/fonts/TTF/",
  };
  const char* style = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
  for (const char* dir : kDirs) {
    std::string path = std::string(dir) + "LiberationSans-" + style + ".ttf";
    if (IsRegularFile(path)) return TResolvedFace{path, 0, bold, italic};
  }
  return std::nullopt;
}

}  // namespace

std::optional<TResolvedFace> ResolveFace(const std::string& face, bool bold, bool italic) {
  if (face == "liberation sans") {
    if (auto direct = DirectLiberationSans(bold, italic)) return direct;
    return FontconfigMatch("Liberation Sans", bold, italic);
  }
  return FontconfigMatch(face, bold, italic);
}

}  // namespace vespra::gfx::detail
