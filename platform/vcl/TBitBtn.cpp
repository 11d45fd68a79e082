/*
 * Gives a push button a picture and stock kinds, and paints the picture and caption as one centred
 * block. SetKind copies a row of the kind table into the button's ordinary properties, so later
 * setters can still change them one by one. PaintContent works out the layout afresh from the
 * picture, caption, font and spacing at each paint, which is why the setters only store a value
 * and invalidate. The property table lets a stored layout reach the same setters by name.
 */
#include "platform/vcl/TBitBtn.h"

#include <algorithm>

#include "platform/vcl/LayoutReader.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/Text.h"

namespace vespra::vcl {

namespace {
// One row for each kind. Name is the text a stored layout uses, as the Kind property searches this
// same table.
struct TKindInfo {
  TBitBtnKind Kind;
  std::string_view Name;
  std::string_view Picture;
  std::uint16_t CaptionId;
  bool Default, Cancel;
  TModalResult Result;
};
constexpr TKindInfo kKinds[] = {
    {bkCustom, "bkCustom", "", 0, false, false, mrNone},
    {bkOK, "bkOK", "BBOK", 61500, true, false, mrOk},
    {bkClose, "bkClose", "BBCLOSE", 61505, false, false, mrNone},
};
const TKindInfo& InfoOf(TBitBtnKind k) {
  for (const TKindInfo& i : kKinds)
    if (i.Kind == k) return i;
  // A kind without a row falls back to the first one, so bkCustom has to stay first.
  return kKinds[0];
}
}  // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

void TBitBtn::SetKind(TBitBtnKind kind) {
  // Setting the current kind again does nothing, so it does not bring back a stock caption or
  // picture changed since.
  if (kind == Kind_) return;
  Kind_ = kind;
  const TKindInfo& info = InfoOf(kind);
  // Going back to bkCustom keeps the picture, caption, flags and modal result the button has now.
  if (kind != bkCustom) {
    gfx::TBitmap picture = Application ? Application->LoadPicture(info.Picture) : gfx::TBitmap();
    // Unlike the caption, a picture set earlier is replaced even while a layout is read, and by an
    // empty one if the resource is missing.
    Glyph_ = picture;
    // The stock pictures hold the enabled and the disabled image side by side.
    NumGlyphs_ = picture.Empty() ? 1 : 2;
    // All three are overwritten, so going from bkOK to bkClose also clears the default flag and
    // sets the result back to mrNone.
    SetDefault(info.Default);
    SetCancel(info.Cancel);
    SetModalResult(info.Result);
    // While a layout is read, a caption it set earlier stays; outside, the kind's caption wins.
    if (!Loading() || Caption().empty()) SetCaption(Application ? Application->LoadStr(info.CaptionId) : "");
  }
  Invalidate();
}

void TBitBtn::SetGlyph(const gfx::TBitmap& glyph) {
  Glyph_ = glyph;
  Invalidate();
}

void TBitBtn::SetNumGlyphs(int n) {
  // Kept at 1 or more because PaintContent divides the picture's width by it.
  NumGlyphs_ = std::clamp(n, 1, 4);
  Invalidate();
}

void TBitBtn::Click() {
  // This kind does not go through TButton::Click: it closes the parent form, if there is one, and
  // then calls OnClick itself.
  if (Kind_ == bkClose) {
    if (TForm* form = ParentForm()) form->Close();
    if (OnClick) OnClick(this);
    return;
  }
  TButton::Click();
}

void TBitBtn::PaintContent(gfx::TPainter& painter, const gfx::TRect& face, bool down) {
  bool enabled = EnabledInTree();
  TFont font = Font();
  if (!enabled) font.Color = clGrayText;
  // The image drawn: the part of the picture that holds it, drawn in place.
  gfx::TRect image;
  // A picture narrower than its number of images gives width 0 and is treated as no picture.
  int imageWidth = Glyph_.Empty() ? 0 : Glyph_.Width() / NumGlyphs_;
  if (imageWidth > 0) {
    // The disabled image is the second one. A picture 36 wide with 2 images has it at x 18, with 4
    // images at x 9; the third and fourth are not drawn here.
    bool ownDisabled = !enabled && NumGlyphs_ >= 2;
    image = gfx::TRect::Sized(ownDisabled ? imageWidth : 0, 0, imageWidth, Glyph_.Height());
  }
  int gw = image.Width(), gh = image.Height();
  gfx::TSize ts = Caption().empty() ? gfx::TSize{} : gfx::MeasureText(font, Caption(), gfx::tfPrefix);
  // The gap counts only when both picture and caption are there, so either one alone is centred
  // exactly.
  int spacing = (gw > 0 && ts.Width > 0) ? Spacing_ : 0;
  // A pressed button draws its content one pixel further right and down.
  gfx::TRect area = down ? face.Offset(1, 1) : face;
  int gx = 0, gy = 0;
  gfx::TRect textRect = area;
  bool horizontal = Layout_ == blGlyphLeft || Layout_ == blGlyphRight;
  if (horizontal) {
    // Picture, gap and caption are centred as one block. In an area 75 wide starting at 0, with
    // picture 18, gap 4 and text 30, the total is 52 and x0 is 11. With the picture on the left
    // the text spans 33 to 63; with it on the right the picture starts at 45.
    int total = gw + spacing + ts.Width;
    int x0 = area.Left + (area.Width() - total) / 2;
    gy = area.Top + (area.Height() - gh) / 2;
    if (Layout_ == blGlyphLeft) {
      gx = x0;
      textRect = {x0 + gw + spacing, area.Top, x0 + total, area.Bottom};
    } else {
      gx = x0 + ts.Width + spacing;
      textRect = {x0, area.Top, x0 + ts.Width, area.Bottom};
    }
  } else {
    // The same sum down the face. The text keeps the full width here, so the centring flag below
    // places it sideways.
    int total = gh + spacing + ts.Height;
    int y0 = area.Top + (area.Height() - total) / 2;
    gx = area.Left + (area.Width() - gw) / 2;
    if (Layout_ == blGlyphTop) {
      gy = y0;
      textRect = {area.Left, y0 + gh + spacing, area.Right, y0 + total};
    } else {
      gy = y0 + ts.Height + spacing;
      textRect = {area.Left, y0, area.Right, y0 + ts.Height};
    }
  }
  if (gw > 0) {
    // The image's bottom-left pixel gives its background colour, drawn as transparent.
    gfx::TRgb transparent = Glyph_.Pixel(image.Left, gh - 1);
    // A picture of one image is greyed as a whole.
    if (!enabled && NumGlyphs_ < 2)
      painter.DrawBitmapDisabled(Glyph_, gx, gy, transparent);
    else
      painter.DrawBitmap(Glyph_, image, gx, gy, transparent);
  }
  if (ts.Width > 0) {
    // tfPrefix matches the flag given to MeasureText, so the text drawn fits the width measured.
    // Beside a picture the rectangle is already as wide as the text, so left alignment is enough.
    unsigned flags = gfx::tfPrefix | gfx::tfVCenter | (horizontal ? gfx::tfLeft : gfx::tfCenter);
    painter.PaintText(textRect, Caption(), font, flags);
  }
}

const TPropertyTable& TBitBtn::PropertyTable() {
  using V = const TLayoutValue&;
  using R = TLayoutReader&;
  // Built on the first call and linked to TButton's table, where names not listed here are looked
  // up next.
  static const TPropertyTable table(&TButton::PropertyTable(), {
      Property<TBitBtn>("Kind", [](TBitBtn& b, V v, R) { b.SetKind(v.AsEntry(kKinds, "a button kind").Kind); }),
      Property<TBitBtn>("Glyph", [](TBitBtn& b, V v, R r) { b.SetGlyph(r.Picture(v)); }),
      Property<TBitBtn>("NumGlyphs", [](TBitBtn& b, V v, R) { b.SetNumGlyphs(int(v.AsInteger(1, 4))); }),
      Property<TBitBtn>("Spacing", [](TBitBtn& b, V v, R) { b.SetSpacing(int(v.AsInteger(-1, 1000))); }),
      Property<TBitBtn>("Layout", [](TBitBtn& b, V v, R) {
        static constexpr TNamedValue<TButtonLayout> names[] = {
            {"blGlyphLeft", blGlyphLeft}, {"blGlyphRight", blGlyphRight},
            {"blGlyphTop", blGlyphTop}, {"blGlyphBottom", blGlyphBottom}};
        b.SetLayout(v.AsEnum(names, "a glyph layout"));
      }),
  });
  return table;
}

}  // namespace vespra::vcl
