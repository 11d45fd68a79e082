#pragma once
// A panel: a raised or lowered frame that holds other controls, with an optional centred caption.
// BevelOuter is drawn at the edge, then BorderWidth, then BevelInner, each bevel BevelWidth thick.
#include "platform/vcl/TControl.h"

namespace vespra::vcl {

enum TPanelBevel { bvNone, bvLowered, bvRaised };

class TPanel : public TControl {
 public:
  explicit TPanel(TComponent* AOwner);  // 185 x 41, BevelOuter bvRaised
  std::string_view ClassName() const override { return "TPanel"; }

  TPanelBevel BevelInner() const { return BevelInner_; }
  void SetBevelInner(TPanelBevel b) { BevelInner_ = b; Invalidate(); }
  TPanelBevel BevelOuter() const { return BevelOuter_; }
  void SetBevelOuter(TPanelBevel b) { BevelOuter_ = b; Invalidate(); }
  int BevelWidth() const { return BevelWidth_; }
  void SetBevelWidth(int w) { BevelWidth_ = w; Invalidate(); }
  int BorderWidth() const { return BorderWidth_; }
  void SetBorderWidth(int w) { BorderWidth_ = w; Invalidate(); }

  void Paint(gfx::TPainter& painter) override;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable& Properties() const override { return PropertyTable(); }

 private:
  TPanelBevel BevelInner_ = bvNone, BevelOuter_ = bvRaised;
  int BevelWidth_ = 1, BorderWidth_ = 0;
};

}  // namespace vespra::vcl
