/*
 * Draws a text, fits the control to it and passes its accelerator on to another control. Changes
 * of caption, font, AutoSize and WordWrap, and the end of loading, all go through AdjustBounds,
 * which measures with the flags that Paint draws with, less the alignment. Accelerator reads its
 * letter from the same caption.
 */
#include "platform/vcl/TLabel.h"

#include "platform/vcl/LayoutReader.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/Text.h"

namespace vespra::vcl {

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
}

unsigned TLabel::TextFlags() const {
  unsigned flags = ShowAccelChar_ ? gfx::tfPrefix : 0u;
  if (WordWrap_) flags |= gfx::tfWordWrap;
  if (Alignment_ == taCenter) flags |= gfx::tfCenter;
  if (Alignment_ == taRightJustify) flags |= gfx::tfRight;
  return flags;
}

void TLabel::AdjustBounds() {
  // While a layout is being read, the caption, font and width may not all be set yet; Loaded calls
  // this again.
  if (!AutoSize_ || Loading()) return;
  TFont font = Font();
  if (Caption().empty()) {
    // An empty caption still keeps the height of one line; without WordWrap the width drops to 0.
    SetBounds(Left(), Top(), WordWrap_ ? Width() : 0, gfx::MetricsOf(font).LineHeight);
    return;
  }
  gfx::TSize s = gfx::MeasureText(font, Caption(), TextFlags() & ~unsigned(gfx::tfCenter | gfx::tfRight),
                                  WordWrap_ ? Width() : 0);
  SetBounds(Left(), Top(), WordWrap_ ? Width() : s.Width, s.Height);
}

void TLabel::SetAutoSize(bool v) {
  AutoSize_ = v;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool v) {
  WordWrap_ = v;
  AdjustBounds();
  Invalidate();
}

void TLabel::Loaded() { AdjustBounds(); }
void TLabel::CaptionChanged() { AdjustBounds(); }
void TLabel::FontChanged() { AdjustBounds(); }

bool TLabel::Accelerator(char key) {
  if (!ShowAccelChar_ || !FocusControl_) return false;
  char letter = AcceleratorOf(Caption());
  // The test for 0 keeps a caption without an accelerator from matching a key of 0. The key is
  // folded to upper case before it is compared.
  if (letter == 0 || letter != UpperCp1252(key) || !FocusControl_->CanFocus()) return false;
  if (TForm* form = FocusControl_->ParentForm()) form->SetActiveControl(FocusControl_, TFocusCause::Keyboard);
  return true;
}

void TLabel::Paint(gfx::TPainter& painter) {
  if (!Transparent_) painter.FillRect(ClientRect(), Color());
  TFont font = Font();
  if (!EnabledInTree()) font.Color = clGrayText;
  painter.PaintText(ClientRect(), Caption(), font, TextFlags());
}

const TPropertyTable& TLabel::PropertyTable() {
  using V = const TLayoutValue&;
  using R = TLayoutReader&;
  static const TPropertyTable table(&TControl::PropertyTable(), {
      Property<TLabel>("Alignment", [](TLabel& l, V v, R) {
        static constexpr TNamedValue<TAlignment> names[] = {
            {"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}};
        l.SetAlignment(v.AsEnum(names, "an alignment"));
      }),
      Property<TLabel>("AutoSize", [](TLabel& l, V v, R) { l.SetAutoSize(v.AsBoolean()); }),
      Property<TLabel>("WordWrap", [](TLabel& l, V v, R) { l.SetWordWrap(v.AsBoolean()); }),
      Property<TLabel>("ShowAccelChar", [](TLabel& l, V v, R) { l.SetShowAccelChar(v.AsBoolean()); }),
      Property<TLabel>("Transparent", [](TLabel& l, V v, R) { l.SetTransparent(v.AsBoolean()); }),
      Property<TLabel>("FocusControl", [](TLabel& l, V v, R r) {
        // The named control may come later in the layout, so the name is looked up in a fixup. The
        // label and the reader are captured by reference and must still exist when it runs; the
        // value is copied.
        r.AddFixup([&l, v, &r] {
          auto* c = dynamic_cast<TControl*>(&r.Component(v));
          if (!c) v.Fail(std::string(v.Text) + " is not a control");
          l.SetFocusControl(c);
        });
      }),
  });
  return table;
}

}  // namespace vespra::vcl
