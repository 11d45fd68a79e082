#pragma once
// Everything that has a place on a form: position and size within its parent, visibility,
// enabled state, tab order and focus, caption, font, colour and hint. Controls are drawn by their
// form into its one framebuffer; only forms (and the hint window) are windows of the display.
//
// Input reaches a control through its form, which does the shared work (focus on mouse down,
// capture, hints, accelerators, KeyPreview, Tab) and then calls the protected virtuals below;
// their base versions fire the On* events. Painting reads state and draws; input only changes
// state and calls Invalidate().
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Painter.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TComponent.h"

namespace vespra::vcl {

class TForm;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  // Destroys the components it owns, then leaves its parent (its form forgets it as focus,
  // capture or hint control). Controls still placed on it but owned elsewhere lose their parent.
  ~TControl() override;
  std::string_view ClassName() const override { return "TControl"; }

  // --- the tree -------------------------------------------------------------------------------
  TControl* Parent() const { return Parent_; }
  // Puts the control on `parent` (or takes it off, with null), last in paint order.
  void SetParent(TControl* parent);
  int ControlCount() const { return int(Controls_.size()); }
  TControl* Controls(int index) const { return Controls_.at(std::size_t(index)); }
  // The form the control is on (the control itself when it is a form), or null.
  virtual TForm* ParentForm() const;

  // --- geometry, in the parent's client coordinates (a form: the screen) ----------------------
  int Left() const { return Bounds_.Left; }
  int Top() const { return Bounds_.Top; }
  int Width() const { return Bounds_.Width(); }
  int Height() const { return Bounds_.Height(); }
  void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
  void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
  void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
  void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
  virtual void SetBounds(int left, int top, int width, int height);
  gfx::TRect BoundsRect() const { return Bounds_; }
  gfx::TRect ClientRect() const { return {0, 0, Width(), Height()}; }
  // The control's client origin in its form's client coordinates.
  gfx::TPoint FormOrigin() const;
  TAlign Align() const { return Align_; }
  void SetAlign(TAlign a);
  // Re-places the aligned children after this control's size changed.
  void Realign();

  // --- state ----------------------------------------------------------------------------------
  bool Visible() const { return Visible_; }
  virtual void SetVisible(bool v);
  bool Enabled() const { return Enabled_; }
  virtual void SetEnabled(bool v);
  // Visible here and in every parent up to the form.
  bool Showing() const;
  // Enabled here and in every parent up to the form.
  bool EnabledInTree() const;

  // --- focus ----------------------------------------------------------------------------------
  int TabOrder() const { return TabOrder_; }
  // Moves the control to that place among its siblings' tab order (clamped), the others shifting.
  void SetTabOrder(int order);
  bool TabStop() const { return TabStop_; }
  void SetTabStop(bool v) { TabStop_ = v; }
  // Whether the control can hold the keyboard focus at all (buttons, edit boxes, grids).
  virtual bool Focusable() const { return false; }
  // Focusable, showing and enabled.
  bool CanFocus() const;
  bool Focused() const;
  // Gives the control the focus on its form (TFocusCause::Code); EInvalidOperation when it
  // cannot take it.
  void SetFocus();
  // True when typed characters are the control's input (edit boxes): a plain letter then never
  // works as an accelerator.
  virtual bool WantsChars() const { return false; }

  // --- text and look --------------------------------------------------------------------------
  const std::string& Caption() const { return Caption_; }
  // Captions are code page 1252 text of at most 255 characters; a longer one is cut.
  void SetCaption(std::string_view text);
  const std::string& Hint() const { return Hint_; }
  void SetHint(std::string_view text);
  // ShowHint applies unless ParentShowHint, which takes the parent's (default true).
  bool ShowHint() const;
  void SetShowHint(bool v);
  bool ParentShowHint() const { return ParentShowHint_; }
  void SetParentShowHint(bool v) { ParentShowHint_ = v; }

  // The font in force: the parent's while ParentFont is true (the default), else the own one.
  TFont Font() const;
  // Sets an own font (ParentFont becomes false).
  void SetFont(const TFont& font);
  bool ParentFont() const { return ParentFont_; }
  void SetParentFont(bool v);
  TColor Color() const;
  void SetColor(TColor c);
  bool ParentColor() const { return ParentColor_; }
  void SetParentColor(bool v);
  bool Ctl3D() const { return Ctl3D_; }
  void SetCtl3D(bool v) { Ctl3D_ = v; Invalidate(); }

  // --- painting -------------------------------------------------------------------------------
  // Asks the form to paint again before it next waits for input.
  void Invalidate();
  // Draws the control in its own client coordinates (the painter is moved and clipped to it).
  virtual void Paint(gfx::TPainter& painter);
  // Paints the control and then its visible children; the form calls this.
  void PaintTree(gfx::TPainter& painter);

  // --- the control under a point --------------------------------------------------------------
  // The deepest showing child (or this) at `p`, in this control's client coordinates; null when
  // `p` is outside.
  TControl* ControlAt(gfx::TPoint p);

  // --- actions --------------------------------------------------------------------------------
  // What a mouse click does; fires OnClick. Buttons press themselves here ("pressed from code").
  virtual void Click();
  // Takes an accelerator key (Alt+letter, or the plain letter where allowed): true when the
  // control's caption has that letter after "&" and it acted on it.
  virtual bool Accelerator(char key);

  // Events.
  TNotifyEvent OnClick, OnDblClick, OnEnter, OnExit;
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable& Properties() const override { return PropertyTable(); }

 protected:
  // The form does the shared work of routing input and then calls these; the base versions
  // fire the events. Controls override them to act on input.
  friend class TForm;
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void DblClick();
  virtual void KeyDown(std::uint16_t& key, TShiftState shift);
  virtual void KeyUp(std::uint16_t& key, TShiftState shift);
  virtual void KeyPress(char& key);
  // The focus arrived or left; fire OnEnter / OnExit.
  virtual void DoEnter(TFocusCause cause);
  virtual void DoExit();
  // The control was disabled or hidden: a press or drag under way ends without effect.
  virtual void CancelMode() {}
  // The caption, font or size changed (labels resize themselves here).
  virtual void CaptionChanged() {}
  virtual void FontChanged() {}

  // CancelMode here and on everything placed on it.
  void CancelTree();
  // The letter after a single "&" in a caption (upper case), or 0.
  static char AcceleratorOf(std::string_view caption);

 private:
  void Forget(TControl* child);
  // The control was hidden or disabled, so nothing on it takes input any more: a press or drag
  // under way ends, and a focus on it or on anything placed on it is dropped. Forms keep theirs.
  void DropInput();
  TControl* Parent_ = nullptr;
  std::vector<TControl*> Controls_;  // paint order; not owning (the form owns)
  gfx::TRect Bounds_;
  TAlign Align_ = alNone;
  bool Visible_ = true, Enabled_ = true, TabStop_ = false, Ctl3D_ = true;
  int TabOrder_ = -1;  // -1: not yet placed; SetParent puts it last
  std::string Caption_, Hint_;
  bool ShowHint_ = false, ParentShowHint_ = true;
  TFont Font_;
  bool ParentFont_ = true;
  TColor Color_ = clBtnFace;
  bool ParentColor_ = false;
};

}  // namespace vespra::vcl
