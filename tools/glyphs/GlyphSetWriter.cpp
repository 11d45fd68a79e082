/*
 * Renders the glyphs of font faces, packs them into byte arrays and prints those arrays as C++
 * source. Each successful Add appends one set to Sets_, and Write and Summary only read what has
 * been gathered, so the faces must be added before either is called. Source uses a set's position
 * as the number in its array names, so the generated table keeps the order of the Add calls.
 */
#include "tools/glyphs/GlyphSetWriter.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/gfx/EmbeddedGlyphs.h"
#include "platform/gfx/GlyphPacking.h"
#include "platform/gfx/RasterFace.h"
#include "platform/win/CodePage.h"

namespace vespra::glyphs {
namespace {

using gfx::detail::TFaceKey;

std::string Describe(const TFaceKey& key) {
  return "'" + key.Face + "' " + std::to_string(key.Height) + " px" + (key.Bold ? " bold" : "") +
         (key.Italic ? " italic" : "");
}

// Keeps the build machine's directories out of the generated source; a path without a slash comes
// back whole.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A C++ string literal of the bytes, cut into lines. Printable characters stand as they are;
// every other byte is a three-digit octal escape, which never takes a following digit along.
void AppendBytes(std::ostringstream& out, const std::vector<std::uint8_t>& bytes) {
  // The length is tested after a byte is added, so an escape can take a line from 95 to 99
  // characters but is never split.
  constexpr std::size_t kLine = 96;
  std::string line;
  auto flush = [&] {
    out << "    \"" << line << "\"\n";
    line.clear();
  };
  for (std::uint8_t b : bytes) {
    // A quote or backslash would end or alter the literal, and question marks could form
    // trigraphs.
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?') {
      line += char(b);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", unsigned(b));
      line += escape;
    }
    if (line.size() >= kLine) flush();
  }
  // Empty input still gives one "" line, since the declaration before it needs an initialiser.
  if (!line.empty() || bytes.empty()) flush();
}

}  // namespace

bool TGlyphSetWriter::Add(const TFaceKey& key, std::string* error) {
  std::unique_ptr<gfx::detail::TRasterFace> face = gfx::detail::OpenFallbackFace(key);
  if (!face) {
    *error = "no face can be opened for " + Describe(key) +
             " (FreeType and the Liberation Sans fonts must be installed on the build machine)";
    return false;
  }
  TSet set;
  set.Key = key;
  set.File = BaseName(face->File());
  set.Metrics = face->Metrics();
  // Glyphs packed alike are stored once. Keyed by the bytes as a string: GCC 12's release
  // optimiser misreads the comparison of two byte vectors as reading past them
  // (-Wstringop-overread).
  std::map<std::string, std::uint32_t> shared;
  // Each byte gets an offset, shared or not, so its entry sits at byte - kFirstEmbeddedByte.
  for (int byte = gfx::detail::kFirstEmbeddedByte; byte < 256; ++byte) {
    const gfx::detail::TGlyph glyph = face->Render(win::Cp1252ToUnicode(static_cast<unsigned char>(byte)));
    std::vector<std::uint8_t> packed;
    if (!gfx::detail::PackGlyph(glyph, &packed)) {
      *error = "the glyph of byte " + std::to_string(byte) + " of " + Describe(key) + " is too large to embed";
      return false;
    }
    ++Glyphs_;
    RasterBytes_ += glyph.Coverage.size();
    TightBytes_ += gfx::detail::CropToInk(glyph).Coverage.size();
    PackedBytes_ += packed.size();
    // The offset offered is the end of Data before this glyph goes in. If the same bytes are there
    // already, emplace keeps the earlier offset and nothing is appended. Packed sizes 10 and 14
    // followed by a repeat of the first give offsets 0, 10, 0 and 24 bytes of data.
    auto [at, added] = shared.emplace(std::string(packed.begin(), packed.end()), std::uint32_t(set.Data.size()));
    if (added) set.Data.insert(set.Data.end(), packed.begin(), packed.end());
    set.Offsets.push_back(at->second);
  }
  // The set is local until here, so a failed Add leaves no partial set in the table.
  Sets_.push_back(std::move(set));
  return true;
}

std::string TGlyphSetWriter::Source() const {
  std::ostringstream out;
  out << "// Generated at build time by vespra_glyphs (tools/glyphs) from the installed fonts: the glyph\n"
         "// sets the dialogs draw. Not to be edited.\n"
         "#include \"platform/gfx/EmbeddedGlyphs.h\"\n\n"
         "namespace vespra::gfx::detail {\n"
         "namespace {\n\n";
  for (std::size_t i = 0; i < Sets_.size(); ++i) {
    const TSet& set = Sets_[i];
    out << "// " << Describe(set.Key) << ", from " << set.File << "\n";
    out << "constexpr std::uint32_t kOffsets" << i << "[kEmbeddedGlyphCount] = {";
    for (std::size_t k = 0; k < set.Offsets.size(); ++k) out << (k % 16 ? " " : "\n    ") << set.Offsets[k] << ",";
    out << "\n};\n";
    out << "constexpr std::uint8_t kData" << i << "[] =\n";
    AppendBytes(out, set.Data);
    out << "    ;\n\n";
  }
  out << "constexpr TEmbeddedGlyphSet kSets[] = {\n";
  for (std::size_t i = 0; i < Sets_.size(); ++i) {
    const TSet& set = Sets_[i];
    // These values fill TEmbeddedGlyphSet by position, so they must follow the order of its
    // members. The "- 1" leaves out the null that the string literal adds to kData.
    out << "    {\"" << set.Key.Face << "\", \"" << set.File << "\", " << set.Key.Height << ", "
        << (set.Key.Bold ? "true" : "false") << ", " << (set.Key.Italic ? "true" : "false") << ", "
        << set.Metrics.Line.Ascent << ", " << set.Metrics.Line.Descent << ", " << set.Metrics.UnderlineOffset << ", "
        << set.Metrics.UnderlineThickness << ", kOffsets" << i << ", kData" << i << ", sizeof kData" << i
        << " - 1},\n";
  }
  out << "};\n\n"
         "}  // namespace\n\n"
         "std::span<const TEmbeddedGlyphSet> EmbeddedGlyphSets() { return kSets; }\n\n"
         "}  // namespace vespra::gfx::detail\n";
  return out.str();
}

bool TGlyphSetWriter::Write(const std::string& path, std::string* error) const {
  const std::string temp = path + ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << Source();
    // Closing flushes the buffered text, so the test below also sees a write that fails only then,
    // as on a full disk.
    file.close();
    if (!file) {
      *error = "cannot write " + temp;
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    *error = "cannot replace " + path;
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// The last figure comes from the finished sets, with 4 bytes an offset: 24 bytes of data and 3
// offsets count as 36. The byte counts before it are running totals from Add, taken before
// sharing.
std::string TGlyphSetWriter::Summary() const {
  std::size_t data = 0;
  for (const TSet& set : Sets_) data += set.Data.size() + set.Offsets.size() * sizeof(std::uint32_t);
  std::ostringstream out;
  out << Sets_.size() << " glyph sets, " << Glyphs_ << " glyphs: coverage " << RasterBytes_ << " bytes as rendered, "
      << TightBytes_ << " in the boxes of the ink, " << PackedBytes_ << " packed with placements, " << data
      << " embedded with equal glyphs shared and the offset tables";
  return out.str();
}

}  // namespace vespra::glyphs
