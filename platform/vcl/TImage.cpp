/*
 * Paints a bitmap stretched, centred or at the top-left corner, and lists the layout properties
 * that choose between these; Stretch wins when Center is set too.
 */
#include "platform/vcl/TImage.h"

#include "platform/vcl/LayoutReader.h"

namespace vespra::vcl {

TImage::TImage(TComponent* AOwner) : TControl(AOwner) { SetBounds(0, 0, 105, 105); }

void TImage::SetPicture(const gfx::TBitmap& picture) {
  Picture_ = picture;
  Invalidate();
}

void TImage::Paint(gfx::TPainter& painter) {
  if (Picture_.Empty()) return;
  if (Stretch_) {
    painter.DrawBitmapStretched(Picture_, ClientRect());
  } else if (Center_) {
    // A picture larger than the control gives negative offsets, so its middle stays in view: 205
    // wide in a control of 105 starts at -50.
    painter.DrawBitmap(Picture_, (Width() - Picture_.Width()) / 2, (Height() - Picture_.Height()) / 2);
  } else {
    painter.DrawBitmap(Picture_, 0, 0);
  }
}

const TPropertyTable& TImage::PropertyTable() {
  using V = const TLayoutValue&;
  using R = TLayoutReader&;
  static const TPropertyTable table(&TControl::PropertyTable(), {
      Property<TImage>("Picture", [](TImage& i, V v, R r) { i.SetPicture(r.Picture(v)); }),
      Property<TImage>("Stretch", [](TImage& i, V v, R) { i.SetStretch(v.AsBoolean()); }),
      Property<TImage>("Center", [](TImage& i, V v, R) { i.SetCenter(v.AsBoolean()); }),
  });
  return table;
}

}  // namespace vespra::vcl
