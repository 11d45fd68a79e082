/*
 * Turns mouse presses, Space and the accelerator key into clicks and draws the button. The mouse
 * and Space are two separate holds, and the pushed look follows both, so releasing one leaves the
 * button pushed in while the other still holds it. A hold is cleared before its release clicks,
 * and a hold that was dropped early makes the later release do nothing. Paint draws the frame and
 * sets the clip, then leaves the content to the virtual PaintContent.
 */
#include "platform/vcl/TButton.h"

#include "platform/vcl/LayoutReader.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/Text.h"

namespace vespra::vcl {

namespace vk = display::vk;

TButton::TButton(TComponent* AOwner) : TControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::SetDefault(bool v) {
  Default_ = v;
  Invalidate();
}

void TButton::Click() {
  // A button without a result of its own leaves a close that is already under way alone.
  if (ModalResult_ != mrNone)
    if (TForm* form = ParentForm()) form->SetModalResult(ModalResult_);
  // The modal result is set before this call, so a click handler finds it in place and can still
  // replace it.
  TControl::Click();
}

bool TButton::Accelerator(char key) {
  char letter = AcceleratorOf(Caption());
  // Zero is refused before the comparison, or a key of 0 could match a caption that has no
  // accelerator letter.
  if (letter == 0 || letter != UpperCp1252(key) || !CanFocus()) return false;
  Click();
  return true;
}

bool TButton::ShowsDefault() const {
  if (Focused()) return true;
  if (!Default_) return false;
  TForm* form = ParentForm();
  // A default button gives up the mark while the form's active control is a button, derived
  // classes included. With any other active control, or without a form, it keeps the mark.
  return !(form && dynamic_cast<TButton*>(form->ActiveControl()));
}

void TButton::Paint(gfx::TPainter& painter) {
  gfx::TRect r = ClientRect();
  bool isDefault = ShowsDefault();
  const gfx::TRect inside = painter.ButtonFrame(r, Down_, isDefault);
  // The default frame takes one pixel more on each side: at 75 x 25 the face is 69 x 19 instead of
  // 71 x 21.
  gfx::TRect face = r.Inflate(isDefault ? -3 : -2);
  // The content is placed on the face, but cut at the bevel: a caption wider than the button
  // (the French "A propos...") must not paint over its edges.
  painter.Push(0, 0, inside);
  PaintContent(painter, face, Down_);
  painter.Pop();
  if (Focused()) painter.FocusRect(face.Inflate(-1));
}

void TButton::PaintContent(gfx::TPainter& painter, const gfx::TRect& face, bool down) {
  TFont font = Font();
  if (!EnabledInTree()) font.Color = clGrayText;
  gfx::TRect text = down ? face.Offset(1, 1) : face;
  painter.PaintText(text, Caption(), font, gfx::tfCenter | gfx::tfVCenter | gfx::tfPrefix);
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TControl::MouseDown(button, shift, x, y);
  // The handler may have disabled the button: then the press is over already.
  if (button != TMouseButton::Left || !EnabledInTree()) return;
  MouseHeld_ = true;
  Down_ = true;
  Invalidate();
}

void TButton::MouseMove(TShiftState shift, int x, int y) {
  TControl::MouseMove(shift, x, y);
  if (!MouseHeld_) return;
  bool inside = ClientRect().Contains({x, y});
  // Sliding off the button lifts it but keeps the hold, so sliding back pushes it in again.
  if (inside != Down_) {
    Down_ = inside;
    Invalidate();
  }
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  bool wasHeld = MouseHeld_ && button == TMouseButton::Left;
  if (wasHeld) {
    MouseHeld_ = false;
    Down_ = SpaceHeld_;
    Invalidate();
  }
  TControl::MouseUp(button, shift, x, y);
  // The hold is already cleared here, hence the saved flag. A release outside ends the press
  // without a click.
  if (wasHeld && ClientRect().Contains({x, y})) Click();
}

void TButton::KeyDown(std::uint16_t& key, TShiftState shift) {
  TControl::KeyDown(key, shift);
  if (key == vk::Space && !(shift & (ssAlt | ssCtrl))) {
    if (!SpaceHeld_ && EnabledInTree()) {
      SpaceHeld_ = true;
      Down_ = true;
      Invalidate();
    }
    // Space is used up also on auto-repeat and on a disabled button; the held flag keeps a repeat
    // from starting a new press.
    key = 0;
  }
}

void TButton::KeyUp(std::uint16_t& key, TShiftState shift) {
  TControl::KeyUp(key, shift);
  if (key == vk::Space && SpaceHeld_) {
    SpaceHeld_ = false;
    Down_ = MouseHeld_;
    Invalidate();
    key = 0;
    Click();
  }
}

void TButton::DoExit() {
  // A press that loses the focus half-way does not click.
  SpaceHeld_ = false;
  Down_ = MouseHeld_;
  TControl::DoExit();
}

void TButton::CancelMode() {
  // With both holds gone, a release that still arrives finds no press to finish and does not
  // click.
  MouseHeld_ = SpaceHeld_ = Down_ = false;
  Invalidate();
}

const TPropertyTable& TButton::PropertyTable() {
  using V = const TLayoutValue&;
  using R = TLayoutReader&;
  static const TPropertyTable table(&TControl::PropertyTable(), {
      Property<TButton>("Default", [](TButton& b, V v, R) { b.SetDefault(v.AsBoolean()); }),
      Property<TButton>("Cancel", [](TButton& b, V v, R) { b.SetCancel(v.AsBoolean()); }),
      Property<TButton>("ModalResult", [](TButton& b, V v, R) {
        static constexpr TNamedValue<TModalResult> names[] = {
            {"mrNone", mrNone}, {"mrOk", mrOk}, {"mrCancel", mrCancel}, {"mrAbort", mrAbort},
            {"mrRetry", mrRetry}, {"mrIgnore", mrIgnore}, {"mrYes", mrYes}, {"mrNo", mrNo}};
        // A number is taken as it is, so a layout can use a result that has no name in the list.
        if (v.Kind == TLayoutValue::TKind::Integer) return b.SetModalResult(int(v.AsInteger(0, 1000)));
        b.SetModalResult(v.AsEnum(names, "a modal result"));
      }),
  });
  return table;
}

}  // namespace vespra::vcl
