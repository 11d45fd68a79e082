#pragma once
// A picture on a form: drawn at the top-left, or stretched to the control with Stretch. Setting
// the picture takes a copy.
#include "platform/gfx/Bitmap.h"
#include "platform/vcl/TControl.h"

namespace vespra::vcl {

class TImage : public TControl {
 public:
  explicit TImage(TComponent* AOwner);  // 105 x 105
  std::string_view ClassName() const override { return "TImage"; }

  const gfx::TBitmap& Picture() const { return Picture_; }
  void SetPicture(const gfx::TBitmap& picture);
  bool Stretch() const { return Stretch_; }
  void SetStretch(bool v) { Stretch_ = v; Invalidate(); }
  bool Center() const { return Center_; }
  void SetCenter(bool v) { Center_ = v; Invalidate(); }

  void Paint(gfx::TPainter& painter) override;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable& Properties() const override { return PropertyTable(); }

 private:
  gfx::TBitmap Picture_;
  bool Stretch_ = false, Center_ = false;
};

}  // namespace vespra::vcl
