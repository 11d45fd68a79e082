#pragma once
// Colours and fonts as the stored layouts name them.
#include <optional>
#include <string_view>

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

namespace vespra::vcl {

// A colour is plain RGB; the system colours resolve to the fixed colours of the 3-D look.
using TColor = gfx::TRgb;
constexpr TColor clBlack = gfx::Rgb(0, 0, 0), clMaroon = gfx::Rgb(128, 0, 0),
                 clGreen = gfx::Rgb(0, 128, 0), clOlive = gfx::Rgb(128, 128, 0),
                 clNavy = gfx::Rgb(0, 0, 128), clPurple = gfx::Rgb(128, 0, 128),
                 clTeal = gfx::Rgb(0, 128, 128), clGray = gfx::Rgb(128, 128, 128),
                 clSilver = gfx::Rgb(192, 192, 192), clRed = gfx::Rgb(255, 0, 0),
                 clLime = gfx::Rgb(0, 255, 0), clYellow = gfx::Rgb(255, 255, 0),
                 clBlue = gfx::Rgb(0, 0, 255), clFuchsia = gfx::Rgb(255, 0, 255),
                 clAqua = gfx::Rgb(0, 255, 255), clWhite = gfx::Rgb(255, 255, 255);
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
