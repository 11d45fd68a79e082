/*
 * Reads a layout's text in one pass and lists the fonts in force in its objects. FontsOfLayout
 * keeps a stack with one font for each open object, copies the parent's font when a child opens
 * and changes the top entry as settings arrive. The value parsers return nullopt for text they
 * refuse, which becomes an error with file and line. The list can hold the same font many times,
 * so a caller that wants distinct ones must reduce it.
 */
#include "tools/glyphs/LayoutFonts.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vespra::glyphs {
namespace {

std::string Trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A string value: 'quoted' parts ('' is a quote) and #n bytes, joined by optional "+".
std::optional<std::string> StringValue(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  bool any = false;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '+') {
      ++i;
    } else if (c == '\'') {
      for (++i;; ++i) {
        if (i >= text.size()) return std::nullopt;
        if (text[i] == '\'') {
          if (i + 1 < text.size() && text[i + 1] == '\'') {
            out += '\'';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        out += text[i];
      }
      any = true;
    } else if (c == '#') {
      std::size_t end = i + 1;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      if (end == i + 1) return std::nullopt;
      // Digits too many for a long come back as LONG_MAX, so the range test refuses them too.
      const long value = std::strtol(text.substr(i + 1, end - i - 1).c_str(), nullptr, 10);
      if (value > 255) return std::nullopt;
      out += char(value);
      i = end;
      any = true;
    } else {
      return std::nullopt;
    }
  }
  // Tells blank text, which is refused, from '', which is a valid empty string.
  if (!any) return std::nullopt;
  return out;
}

// The whole text must be a number from -1000 to 1000 other than 0, and its sign is dropped: -11
// gives 11, while 12x is refused.
std::optional<int> IntegerValue(const std::string& text) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value < -1000 || value > 1000 || value == 0) return std::nullopt;
  return int(std::labs(value));
}

// "[fsBold, fsItalic]": the styles that change which glyphs are drawn.
std::optional<std::pair<bool, bool>> StyleValue(const std::string& text) {
  // The length is tested first because front and back need a non-empty string. "[]" passes and
  // gives neither style.
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
  bool bold = false, italic = false;
  std::stringstream items(text.substr(1, text.size() - 2));
  std::string item;
  while (std::getline(items, item, ',')) {
    item = Trim(item);
    if (item == "fsBold") bold = true;
    else if (item == "fsItalic") italic = true;
    else if (item != "fsUnderline" && item != "fsStrikeOut" && !item.empty()) return std::nullopt;
  }
  return std::make_pair(bold, italic);
}

}  // namespace

std::optional<std::vector<gfx::TFontSpec>> FontsOfLayout(const std::string& path, const gfx::TFontSpec& defaultFont,
                                                         std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot be read";
    return std::nullopt;
  }
  std::vector<gfx::TFontSpec> fonts;
  std::vector<gfx::TFontSpec> open;  // the font of each object open at this line
  std::string line;
  int number = 0;
  bool inPicture = false;
  while (std::getline(in, line)) {
    ++number;
    const std::string text = Trim(line.substr(0, line.find("//")));
    auto fail = [&](const std::string& what) {
      *error = path + ":" + std::to_string(number) + ": " + what;
      return std::nullopt;
    };
    if (inPicture) {
      inPicture = text != "}";
      continue;
    }
    if (text.empty()) continue;
    if (StartsWith(text, "object ")) {
      // The parent's font is recorded as it stands before the child, because a setting after the
      // child may still change it; its "end" records it again. The child copies this same state,
      // so a later change to the parent does not reach it.
      if (!open.empty()) fonts.push_back(open.back());
      open.push_back(open.empty() ? defaultFont : open.back());
      continue;
    }
    if (text == "end") {
      if (open.empty()) return fail("\"end\" without an object");
      fonts.push_back(open.back());
      open.pop_back();
      continue;
    }
    const std::size_t equals = text.find('=');
    // A line without "=" holds no setting and is passed over. The split is at the first "=", so
    // later ones stay in the value.
    if (equals == std::string::npos) continue;
    const std::string name = Trim(text.substr(0, equals)), value = Trim(text.substr(equals + 1));
    // Tested before the check for an open object, so the lines up to a lone "}" are skipped
    // wherever the block stands.
    if (value == "{") {
      inPicture = true;
      continue;
    }
    if (open.empty()) continue;
    gfx::TFontSpec& font = open.back();
    if (name == "Font.Name") {
      std::optional<std::string> family = StringValue(value);
      if (!family) return fail("a font name that is not a string: " + value);
      font.Family = *family;
    } else if (name == "Font.Height") {
      std::optional<int> height = IntegerValue(value);
      if (!height) return fail("a font height that is not a height: " + value);
      font.PixelHeight = *height;
    } else if (name == "Font.Style") {
      std::optional<std::pair<bool, bool>> style = StyleValue(value);
      if (!style) return fail("a font style that is not a set of styles: " + value);
      // A style setting replaces both flags, so "[]" turns off an inherited bold.
      font.Bold = style->first;
      font.Italic = style->second;
    }
  }
  if (!open.empty()) {
    *error = path + ": an object is not closed with \"end\"";
    return std::nullopt;
  }
  return fonts;
}

}  // namespace vespra::glyphs
