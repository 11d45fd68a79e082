#pragma once
// Colours and fonts as the stored layouts name them.
#include <optional>
#include <string_view>

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Palette.h"

namespace vespra::vcl {

// A colour is plain RGB; the system colours resolve to the fixed colours of the 3-D look.
using TColor = gfx::TRgb;
constexpr TColor clBlack = gfx::palette::Black, clMaroon = gfx::palette::Maroon,
                 clGreen = gfx::palette::Green, clOlive = gfx::palette::Olive,
                 clNavy = gfx::palette::Navy, clPurple = gfx::palette::Purple,
                 clTeal = gfx::palette::Teal, clGray = gfx::palette::Gray,
                 clSilver = gfx::palette::Silver, clRed = gfx::palette::Red,
                 clLime = gfx::palette::Lime, clYellow = gfx::palette::Yellow,
                 clBlue = gfx::palette::Blue, clFuchsia = gfx::palette::Fuchsia,
                 clAqua = gfx::palette::Aqua, clWhite = gfx::palette::White;
constexpr TColor clWindowText = clBlack, clWindow = clWhite, clBtnFace = clSilver,
                 clBtnText = clBlack, clBtnShadow = clGray, clHighlight = clNavy,
                 clHighlightText = clWhite, clGrayText = clGray, clInfoBk = gfx::Rgb(255, 255, 225);

// The colour an identifier names ("clMaroon", "clBtnFace"), or nullopt.
std::optional<TColor> ColorByName(std::string_view name);

// A font is the graphics layer's font description: Family (Font.Name in layouts), PixelHeight
// (Font.Height, a character height in pixels), Bold and Italic (Font.Style), Color (Font.Color).
using TFont = gfx::TFontSpec;

// The font a form starts with: "System", 13 pixels, clWindowText.
TFont DefaultFont();

}  // namespace vespra::vcl
