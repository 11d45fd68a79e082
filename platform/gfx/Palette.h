#pragma once
// The platform's 16 standard colours: what the text pictures are drawn in, what the class
// library's colour names stand for, and what the 3-D look and the headless desktop are made of.
#include "platform/gfx/Geometry.h"

namespace vespra::gfx::palette {

constexpr TRgb Black = Rgb(0, 0, 0), Maroon = Rgb(128, 0, 0), Green = Rgb(0, 128, 0),
               Olive = Rgb(128, 128, 0), Navy = Rgb(0, 0, 128), Purple = Rgb(128, 0, 128),
               Teal = Rgb(0, 128, 128), Silver = Rgb(192, 192, 192), Gray = Rgb(128, 128, 128),
               Red = Rgb(255, 0, 0), Lime = Rgb(0, 255, 0), Yellow = Rgb(255, 255, 0),
               Blue = Rgb(0, 0, 255), Fuchsia = Rgb(255, 0, 255), Aqua = Rgb(0, 255, 255),
               White = Rgb(255, 255, 255);

}  // namespace vespra::gfx::palette
