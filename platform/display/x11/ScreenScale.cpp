#include "platform/display/x11/ScreenScale.h"

#include <optional>

namespace vespra::display {
namespace {

constexpr double kLayoutDpi = 96;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A positive decimal number ("192", "144.5") in the C locale's form, or nullopt.
std::optional<double> Number(std::string_view text) {
  double value = 0, unit = 0;
  bool digits = false;
  for (const char c : text) {
    if (c == '.' && unit == 0) {
      unit = 1;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (unit == 0) value = value * 10 + (c - '0');
      else value += (c - '0') * (unit /= 10);
      if (value > 1e6) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!digits || value <= 0) return std::nullopt;
  return value;
}

// The value of the resource `name` in resource-file text: "name:<blanks>value" on a line of its
// own; the last such line counts, as in Xlib's own reading.
std::optional<std::string_view> Resource(std::string_view resources, std::string_view name) {
  std::optional<std::string_view> found;
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.substr(0, name.size()) != name) continue;
    line.remove_prefix(name.size());
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() != ':') continue;
    line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && (IsBlank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
    found = line;
  }
  return found;
}

}  // namespace

gfx::TScale ScreenScale(std::string_view resources, const char* gdkScale) {
  if (const auto dpi = Resource(resources, "Xft.dpi"))
    if (const auto value = Number(*dpi)) return gfx::TScale::Nearest(*value / kLayoutDpi);
  if (gdkScale)
    if (const auto value = Number(gdkScale)) return gfx::TScale::Nearest(*value);
  return {};
}

}  // namespace vespra::display
