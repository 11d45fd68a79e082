#pragma once
// A push button with a picture beside (or above or below) its caption, and the kinds that give
// a button its stock caption, picture, default and cancel flags and modal result.
//
// Setting a kind while a layout is read takes the kind's caption only if the caption is still
// empty; outside layout reading it always replaces the caption. A kind's caption is a string of
// the application's table: bkOK 61500, bkClose 61505. Its picture is the resource BBOK or BBCLOSE
// (a text picture holding the enabled and the disabled image side by side); when the resource
// does not exist the button has no picture. bkClose closes the form when clicked and carries no
// modal result; bkOK is the default button with modal result mrOk.
#include "platform/gfx/Bitmap.h"
#include "platform/vcl/TButton.h"

namespace vespra::vcl {

enum TBitBtnKind { bkCustom, bkOK, bkClose };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* AOwner);
  std::string_view ClassName() const override { return "TBitBtn"; }

  TBitBtnKind Kind() const { return Kind_; }
  void SetKind(TBitBtnKind kind);
  const gfx::TBitmap& Glyph() const { return Glyph_; }
  // The picture; with NumGlyphs 2 its left half is the enabled image, its right half the
  // disabled one. The bottom-left pixel's colour is drawn as transparent.
  void SetGlyph(const gfx::TBitmap& glyph);
  int NumGlyphs() const { return NumGlyphs_; }
  void SetNumGlyphs(int n);  // 1 to 4
  TButtonLayout Layout() const { return Layout_; }
  void SetLayout(TButtonLayout l) { Layout_ = l; Invalidate(); }
  int Spacing() const { return Spacing_; }  // pixels between picture and caption (4)
  void SetSpacing(int s) { Spacing_ = s; Invalidate(); }

  void Click() override;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable& Properties() const override { return PropertyTable(); }

 protected:
  void PaintContent(gfx::TPainter& painter, const gfx::TRect& face, bool down) override;

 private:
  TBitBtnKind Kind_ = bkCustom;
  gfx::TBitmap Glyph_;
  int NumGlyphs_ = 1;
  TButtonLayout Layout_ = blGlyphLeft;
  int Spacing_ = 4;
};

}  // namespace vespra::vcl
