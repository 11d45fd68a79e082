/*
 * Paints a panel from the outside in: background, outer bevel, border, inner bevel, then the
 * caption in what is left. The steps share one rectangle that shrinks on the way, so their order
 * decides where each part lands.
 */
#include "platform/vcl/TPanel.h"

#include "platform/vcl/LayoutReader.h"
#include "platform/vcl/Text.h"

namespace vespra::vcl {

TPanel::TPanel(TComponent* AOwner) : TControl(AOwner) { SetBounds(0, 0, 185, 41); }

void TPanel::Paint(gfx::TPainter& painter) {
  gfx::TRect r = ClientRect();
  painter.FillRect(r, Color());
  auto bevel = [&](TPanelBevel b) {
    if (b == bvNone) return;
    painter.Bevel(r, b == bvRaised ? gfx::TBevel::Raised : gfx::TBevel::Lowered, BevelWidth_);
    // Later steps start inside this bevel; bvNone returns earlier and takes no room. With both
    // bevels on, BevelWidth 2 and BorderWidth 3, the caption's rectangle is inset by 2 + 3 + 2 = 7
    // on each side.
    r = r.Inflate(-BevelWidth_);
  };
  bevel(BevelOuter_);
  r = r.Inflate(-BorderWidth_);
  bevel(BevelInner_);
  if (!Caption().empty()) {
    TFont font = Font();
    if (!EnabledInTree()) font.Color = clGrayText;
    painter.PaintText(r, Caption(), font, gfx::tfCenter | gfx::tfVCenter | gfx::tfPrefix);
  }
}

namespace {
constexpr TNamedValue<TPanelBevel> kBevels[] = {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}};
}  // namespace

const TPropertyTable& TPanel::PropertyTable() {
  using V = const TLayoutValue&;
  using R = TLayoutReader&;
  static const TPropertyTable table(&TControl::PropertyTable(), {
      Property<TPanel>("BevelInner", [](TPanel& p, V v, R) { p.SetBevelInner(v.AsEnum(kBevels, "a bevel")); }),
      Property<TPanel>("BevelOuter", [](TPanel& p, V v, R) { p.SetBevelOuter(v.AsEnum(kBevels, "a bevel")); }),
      Property<TPanel>("BevelWidth", [](TPanel& p, V v, R) { p.SetBevelWidth(int(v.AsInteger(1, 100))); }),
      Property<TPanel>("BorderWidth", [](TPanel& p, V v, R) { p.SetBorderWidth(int(v.AsInteger(0, 100))); }),
  });
  return table;
}

}  // namespace vespra::vcl
