/*
 * Looks up colours by name in a fixed table and builds the starting font; neither function keeps
 * state between calls.
 */
#include "platform/vcl/Graphics.h"

#include "platform/vcl/Text.h"

namespace vespra::vcl {

std::optional<TColor> ColorByName(std::string_view name) {
  struct TEntry {
    std::string_view Name;
    TColor Color;
  };
  // The last three entries have no constants of their own in the header: clInfoText and
  // clWindowFrame borrow plain black, clBtnHighlight plain white.
  static constexpr TEntry table[] = {
      {"clBlack", clBlack},       {"clMaroon", clMaroon},       {"clGreen", clGreen},
      {"clOlive", clOlive},       {"clNavy", clNavy},           {"clPurple", clPurple},
      {"clTeal", clTeal},         {"clGray", clGray},           {"clSilver", clSilver},
      {"clRed", clRed},           {"clLime", clLime},           {"clYellow", clYellow},
      {"clBlue", clBlue},         {"clFuchsia", clFuchsia},     {"clAqua", clAqua},
      {"clWhite", clWhite},       {"clWindowText", clWindowText}, {"clWindow", clWindow},
      {"clBtnFace", clBtnFace},   {"clBtnText", clBtnText},     {"clBtnShadow", clBtnShadow},
      {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
      {"clGrayText", clGrayText}, {"clInfoBk", clInfoBk},       {"clInfoText", clBlack},
      {"clBtnHighlight", clWhite}, {"clWindowFrame", clBlack},
  };
  // Case does not matter, so "CLRED" finds clRed; an unknown or empty name matches no entry and
  // ends in nullopt.
  for (const TEntry& e : table)
    if (SameText(e.Name, name)) return e.Color;
  return std::nullopt;
}

TFont DefaultFont() {
  TFont f;
  f.Family = "System";
  f.PixelHeight = 13;
  f.Color = clWindowText;
  return f;
}

}  // namespace vespra::vcl
