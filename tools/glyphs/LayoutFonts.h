#pragma once
// The fonts a stored layout draws with, read from its text: every object's font, which starts as
// its parent's (the outermost object's as the default font) and changes with its own Font.*
// settings.
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Font.h"

namespace vespra::glyphs {

// Nullopt with the reason ("file:line: ...") when the file cannot be read or a font setting is not
// understood.
std::optional<std::vector<gfx::TFontSpec>> FontsOfLayout(const std::string& path, const gfx::TFontSpec& defaultFont,
                                                         std::string* error);

}  // namespace vespra::glyphs
