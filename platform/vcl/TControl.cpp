/*
 * Holds controls in a tree and keeps position, alignment, tab order, input state and look
 * consistent as it changes. Each link is kept on both sides, the parent's child list and the
 * child's parent pointer, and SetParent() and the destructor are where they change together. Font,
 * colour and hint visibility are not copied down but looked up through the parents when asked for.
 * State changes end in Invalidate(), which marks the form dirty, and the form later draws through
 * PaintTree(). The property table at the end feeds values from a layout through the same setters
 * that code uses.
 */
#include "platform/vcl/TControl.h"

#include <algorithm>

#include "platform/vcl/Errors.h"
#include "platform/vcl/LayoutReader.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/Text.h"
#include "platform/win/ShortString.h"

namespace vespra::vcl {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), Font_(DefaultFont()) {}

TControl::~TControl() {
  // Owned components may be controls placed on this one; they go while it is still whole.
  DestroyComponents();
  // Children owned elsewhere are still listed here, so the form forgets them along with this
  // control. Their parent pointers are cleared only afterwards, or they would point at a destroyed
  // control.
  SetParent(nullptr);
  for (TControl* child : Controls_) child->Parent_ = nullptr;
}

TForm* TControl::ParentForm() const {
  // Only a form answers for itself (TForm overrides this); a control asks the top of its tree.
  const TControl* top = this;
  while (top->Parent_) top = top->Parent_;
  // The test for `this` ends the recursion: a plain control at the top of a tree that is on no
  // form would otherwise call itself forever.
  return top == this ? nullptr : top->ParentForm();
}

// Only takes the child out of the list; the child's own Parent_ is left to the caller.
void TControl::Forget(TControl* child) {
  Controls_.erase(std::remove(Controls_.begin(), Controls_.end(), child), Controls_.end());
}

void TControl::SetParent(TControl* parent) {
  if (parent == Parent_) return;
  // Climbs from the new parent to the top. Meeting this control there would close a ring, and
  // every loop that follows Parent_ would then run without end. The check comes before any change,
  // so a throw leaves the tree as it was.
  for (TControl* p = parent; p; p = p->Parent_)
    if (p == this) throw EInvalidOperation("A control cannot be placed on itself");
  if (Parent_) {
    // The form is found by way of Parent_, so it must be told before the link is cut.
    if (TForm* form = ParentForm()) {
      // The form forgets this control and everything on it.
      std::vector<TControl*> stack{this};
      while (!stack.empty()) {
        TControl* c = stack.back();
        stack.pop_back();
        form->ControlRemoved(c);
        stack.insert(stack.end(), c->Controls_.begin(), c->Controls_.end());
      }
      form->MarkDirty();
    }
    Parent_->Forget(this);
  }
  Parent_ = parent;
  if (parent) {
    parent->Controls_.push_back(this);
    if (TabOrder_ < 0 || Loading()) {
      // A control without a number goes behind its siblings: with 0, 1 and 4 present it gets 5,
      // and as the first child it gets 0. One that already has a number keeps it, even when a
      // sibling has the same.
      int highest = -1;
      for (TControl* s : parent->Controls_)
        if (s != this) highest = std::max(highest, s->TabOrder_);
      if (TabOrder_ < 0) TabOrder_ = highest + 1;
    }
    // The control is now last in the list, so it is aligned within what the earlier siblings leave
    // free.
    if (Align_ != alNone) parent->Realign();
    Invalidate();
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  gfx::TRect r = gfx::TRect::Sized(left, top, width, height);
  if (r == Bounds_) return;
  Invalidate();  // the old place
  bool resized = r.Width() != Bounds_.Width() || r.Height() != Bounds_.Height();
  Bounds_ = r;
  // The parent may at once overrule part of the new bounds: an alTop control keeps its new height,
  // but its left, top and width are set again from the free area.
  if (Align_ != alNone && Parent_) Parent_->Realign();
  if (resized) Realign();
  Invalidate();
}

// Stops at the control that has no parent and leaves its position out, since a form's position is
// on the screen. A button at (10, 5) on a panel at (20, 30) of the form gives (30, 35).
gfx::TPoint TControl::FormOrigin() const {
  gfx::TPoint p;
  for (const TControl* c = this; c->Parent_; c = c->Parent_) {
    p.X += c->Left();
    p.Y += c->Top();
  }
  return p;
}

// The parent realigns for alNone too: the control then stays where it was, and its aligned
// siblings share the space it gave up.
void TControl::SetAlign(TAlign a) {
  if (a == Align_) return;
  Align_ = a;
  if (Parent_) Parent_->Realign();
}

// Hands out the client area in list order, each edge control cutting its strip from what is left.
// In 200 by 100, an alTop of height 20 takes the full width, an alLeft of width 50 then gets (0,
// 20) to (50, 100), and an alClient the rest from (50, 20). alClient does not reduce the free
// area, so the order of the children matters.
void TControl::Realign() {
  gfx::TRect free = ClientRect();
  for (TControl* c : Controls_) {
    if (c->Align_ == alNone || !c->Visible_) continue;
    gfx::TRect r = c->Bounds_;
    switch (c->Align_) {
      case alTop: r = gfx::TRect::Sized(free.Left, free.Top, free.Width(), c->Height()); free.Top += c->Height(); break;
      case alBottom: r = gfx::TRect::Sized(free.Left, free.Bottom - c->Height(), free.Width(), c->Height()); free.Bottom -= c->Height(); break;
      case alLeft: r = gfx::TRect::Sized(free.Left, free.Top, c->Width(), free.Height()); free.Left += c->Width(); break;
      case alRight: r = gfx::TRect::Sized(free.Right - c->Width(), free.Top, c->Width(), free.Height()); free.Right -= c->Width(); break;
      case alClient: r = free; break;
      case alNone: break;
    }
    // Edge controls can use up more than there is. Two alTop children of height 20 in a client
    // height of 30 leave free.Top at 40 and free.Bottom at 30; an alLeft after them ends with
    // height 0 instead of a negative one.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    if (r != c->Bounds_) {
      bool resized = r.Width() != c->Width() || r.Height() != c->Height();
      // Written directly and not through SetBounds(), which would call the parent's Realign()
      // again from inside this loop.
      c->Bounds_ = r;
      // Children are placed relative to their parent, so a mere move leaves their bounds valid.
      if (resized) c->Realign();
    }
  }
  Invalidate();
}

void TControl::CancelTree() {
  CancelMode();
  for (TControl* c : Controls_) c->CancelTree();
}

// Callers change Visible_ or Enabled_ first, so the form already sees the new state when it is
// told here.
void TControl::DropInput() {
  if (ParentForm() == this) return;
  CancelTree();
  TForm* form = ParentForm();
  if (!form) return;
  TControl* active = form->ActiveControl();
  // Climbs from the focused control; meeting this one on the way means the focus is on it or
  // somewhere inside it.
  for (TControl* c = active; c; c = c->Parent_)
    if (c == this) {
      // Uses the same call as a real removal, but names the focused control, which may lie deeper
      // than this one and stays in the tree.
      form->ControlRemoved(active);
      return;
    }
}

void TControl::SetVisible(bool v) {
  if (v == Visible_) return;
  Invalidate();
  Visible_ = v;
  if (!v) DropInput();
  // Realign() passes over hidden children, so hiding frees the strip for the siblings and showing
  // claims it back.
  if (Align_ != alNone && Parent_) Parent_->Realign();
  Invalidate();
}

void TControl::SetEnabled(bool v) {
  if (v == Enabled_) return;
  Enabled_ = v;
  if (!v) DropInput();
  Invalidate();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->Parent_)
    if (!c->Visible_) return false;
  return true;
}

bool TControl::EnabledInTree() const {
  for (const TControl* c = this; c; c = c->Parent_)
    if (!c->Enabled_) return false;
  return true;
}

void TControl::SetTabOrder(int order) {
  if (Loading() || !Parent_) {
    // While a layout is read the stored numbers are taken as they are; they sort the siblings.
    TabOrder_ = order;
    return;
  }
  // Renumbers all siblings from 0 without gaps or duplicates. With A 0, B 1 and C 2, moving C to 0
  // gives C 0, A 1, B 2.
  std::vector<TControl*> list;
  for (TControl* s : Parent_->Controls_)
    if (s != this) list.push_back(s);
  // Stable, so siblings with equal numbers, as a layout may store them, keep their paint order.
  std::stable_sort(list.begin(), list.end(), [](TControl* a, TControl* b) { return a->TabOrder_ < b->TabOrder_; });
  // The list does not hold this control yet, so its size is a valid place and means last.
  order = std::clamp(order, 0, int(list.size()));
  list.insert(list.begin() + order, this);
  for (int i = 0; i < int(list.size()); ++i) list[std::size_t(i)]->TabOrder_ = i;
}

bool TControl::CanFocus() const { return Focusable() && Showing() && EnabledInTree(); }

bool TControl::Focused() const {
  TForm* form = ParentForm();
  return form && form->ActiveControl() == this;
}

void TControl::SetFocus() {
  TForm* form = ParentForm();
  // CanFocus() does not ask for a form, so a control that is on none has to be caught separately.
  if (!form || !CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  form->SetActiveControl(this, TFocusCause::Code);
}

void TControl::SetCaption(std::string_view text) {
  // Cut before comparing, so a long text that matches the present caption once shortened counts as
  // no change and CaptionChanged() is not called.
  std::string cut = win::ToShortString(text);
  if (cut == Caption_) return;
  Caption_ = std::move(cut);
  CaptionChanged();
  Invalidate();
}

void TControl::SetHint(std::string_view text) { Hint_ = win::ToShortString(text); }

// Climbs until a control has its own setting. At the top of the tree the own value counts even
// while ParentShowHint_ is true.
bool TControl::ShowHint() const {
  if (ParentShowHint_ && Parent_) return Parent_->ShowHint();
  return ShowHint_;
}

void TControl::SetShowHint(bool v) {
  ShowHint_ = v;
  ParentShowHint_ = false;
}

// Found in the same way as ShowHint(), so a parent's new font is in force for its followers
// without being stored in them.
TFont TControl::Font() const {
  if (ParentFont_ && Parent_) return Parent_->Font();
  return Font_;
}

void TControl::SetFont(const TFont& font) {
  Font_ = font;
  ParentFont_ = false;
  FontChanged();
  // Direct children that follow this font are told, so they can measure their text again.
  for (TControl* c : Controls_)
    if (c->ParentFont_) c->FontChanged();
  Invalidate();
}

void TControl::SetParentFont(bool v) {
  if (v == ParentFont_) return;
  // Must come before the flag changes: Font() still gives the parent's font here, and storing it
  // lets the control keep its look once it stops following.
  if (!v) Font_ = Font();
  ParentFont_ = v;
  FontChanged();
  Invalidate();
}

TColor TControl::Color() const {
  if (ParentColor_ && Parent_) return Parent_->Color();
  return Color_;
}

void TControl::SetColor(TColor c) {
  Color_ = c;
  ParentColor_ = false;
  Invalidate();
}

void TControl::SetParentColor(bool v) {
  // As with the font, the colour in force is stored while ParentColor_ still has its old value.
  if (!v) Color_ = Color();
  ParentColor_ = v;
  Invalidate();
}

void TControl::Invalidate() {
  if (TForm* form = ParentForm()) form->MarkDirty();
}

void TControl::Paint(gfx::TPainter&) {}

// Draws the control first and its children over it in list order, later ones covering earlier
// ones. A hidden child hides everything placed on it. Each Push() needs its Pop(), or the next
// sibling would be drawn from the wrong origin.
void TControl::PaintTree(gfx::TPainter& painter) {
  Paint(painter);
  for (TControl* c : Controls_) {
    if (!c->Visible_) continue;
    painter.Push(c->Left(), c->Top(), c->BoundsRect());
    c->PaintTree(painter);
    painter.Pop();
  }
}

// Searches in reverse paint order, so the topmost of overlapping children wins. The point is
// shifted at each level: (25, 40) becomes (5, 10) for a child at (20, 30). Enabled_ is not looked
// at, so disabled controls are found too.
TControl* TControl::ControlAt(gfx::TPoint p) {
  if (!Visible_ || !ClientRect().Contains(p)) return nullptr;
  for (auto it = Controls_.rbegin(); it != Controls_.rend(); ++it) {
    TControl* c = *it;
    if (TControl* hit = c->ControlAt({p.X - c->Left(), p.Y - c->Top()})) return hit;
  }
  return this;
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

bool TControl::Accelerator(char) { return false; }

char TControl::AcceleratorOf(std::string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    // A doubled "&" stands for the character itself, and both are skipped so that the second is
    // not taken for a marker. "Save && E&xit" gives 'X'. An "&" at the very end has no letter
    // after it and is ignored.
    if (caption[i + 1] == '&') { ++i; continue; }
    return UpperCp1252(caption[i + 1]);
  }
  return 0;
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
// The key is passed by reference so that a caller can see it used up: TEdit::KeyDown stops when it
// is 0 after this call.
void TControl::KeyDown(std::uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}
void TControl::KeyUp(std::uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}
void TControl::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}
void TControl::DoEnter(TFocusCause) {
  Invalidate();
  if (OnEnter) OnEnter(this);
}
void TControl::DoExit() {
  Invalidate();
  if (OnExit) OnExit(this);
}

// --- the properties every control has ------------------------------------------------------------

namespace {
constexpr TNamedValue<TAlign> kAligns[] = {
    {"alNone", alNone}, {"alTop", alTop}, {"alBottom", alBottom},
    {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient}};

// Underline and strike-out are read and dropped: no layout of the dialogs draws them.
enum TFontStyle : unsigned { fsNone = 0, fsBold = 1u << 0, fsItalic = 1u << 1 };
constexpr TNamedValue<TFontStyle> kFontStyles[] = {
    {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsNone}, {"fsStrikeOut", fsNone}};

// Accepts a number from 0 to 0xFFFFFF or a colour name. Fail() is relied on not to return, since
// the result is read right after it.
TColor ColorOf(const TLayoutValue& v) {
  if (v.Kind == TLayoutValue::TKind::Integer) return TColor(v.AsInteger(0, 0xFFFFFF));
  auto c = ColorByName(v.AsIdentifier());
  if (!c) v.Fail("'" + std::string(v.Text) + "' is not a colour");
  return *c;
}

// Changes one field of the font in force and sets the whole as the control's own. The first Font
// entry read thus starts from the parent's font and turns ParentFont off; later ones add to that
// result.
template <class F>
TPropertyInfo FontProperty(std::string_view name, F change) {
  return Property<TControl>(name, [change](TControl& c, const TLayoutValue& v, TLayoutReader&) {
    TFont f = c.Font();
    change(f, v);
    c.SetFont(f);
  });
}

// The type of the event member also selects the handler type asked of the reader, so the two
// cannot differ.
template <class E>
TPropertyInfo EventProperty(std::string_view name, E TControl::*slot) {
  return Property<TControl>(name, [slot](TControl& c, const TLayoutValue& v, TLayoutReader& r) {
    c.*slot = r.Handler<E>(v);
  });
}
}  // namespace

const TPropertyTable& TControl::PropertyTable() {
  using V = const TLayoutValue&;
  using R = TLayoutReader&;
  // Built once, on the first call, and linked to the table of TComponent. Setters with side
  // effects keep them here: Color also turns ParentColor off, so the order of entries in a layout
  // counts.
  static const TPropertyTable table(&TComponent::PropertyTable(), {
      Property<TControl>("Left", [](TControl& c, V v, R) { c.SetLeft(v.AsInt()); }),
      Property<TControl>("Top", [](TControl& c, V v, R) { c.SetTop(v.AsInt()); }),
      Property<TControl>("Width", [](TControl& c, V v, R) { c.SetWidth(int(v.AsInteger(0, 32767))); }),
      Property<TControl>("Height", [](TControl& c, V v, R) { c.SetHeight(int(v.AsInteger(0, 32767))); }),
      Property<TControl>("Align", [](TControl& c, V v, R) { c.SetAlign(v.AsEnum(kAligns, "an alignment")); }),
      Property<TControl>("Visible", [](TControl& c, V v, R) { c.SetVisible(v.AsBoolean()); }),
      Property<TControl>("Enabled", [](TControl& c, V v, R) { c.SetEnabled(v.AsBoolean()); }),
      Property<TControl>("TabOrder", [](TControl& c, V v, R) { c.SetTabOrder(int(v.AsInteger(0, 32767))); }),
      Property<TControl>("TabStop", [](TControl& c, V v, R) { c.SetTabStop(v.AsBoolean()); }),
      Property<TControl>("Caption", [](TControl& c, V v, R) { c.SetCaption(v.AsString()); }),
      Property<TControl>("Hint", [](TControl& c, V v, R) { c.SetHint(v.AsString()); }),
      Property<TControl>("ShowHint", [](TControl& c, V v, R) { c.SetShowHint(v.AsBoolean()); }),
      Property<TControl>("ParentShowHint", [](TControl& c, V v, R) { c.SetParentShowHint(v.AsBoolean()); }),
      Property<TControl>("ParentFont", [](TControl& c, V v, R) { c.SetParentFont(v.AsBoolean()); }),
      Property<TControl>("Color", [](TControl& c, V v, R) { c.SetColor(ColorOf(v)); }),
      Property<TControl>("ParentColor", [](TControl& c, V v, R) { c.SetParentColor(v.AsBoolean()); }),
      Property<TControl>("Ctl3D", [](TControl& c, V v, R) { c.SetCtl3D(v.AsBoolean()); }),
      FontProperty("Font.Name", [](TFont& f, V v) { f.Family = v.AsString(); }),
      FontProperty("Font.Height", [](TFont& f, V v) {
        // Heights may be stored negative (a character height, as opposed to a cell height);
        // both mean the character height in pixels here.
        f.PixelHeight = int(std::abs(v.AsInteger(-1000, 1000)));
        if (f.PixelHeight == 0) v.Fail("a font height of 0");
      }),
      FontProperty("Font.Color", [](TFont& f, V v) { f.Color = ColorOf(v); }),
      FontProperty("Font.Style", [](TFont& f, V v) {
        // The set replaces the old style as a whole: a value with only fsBold also turns italic
        // off.
        const unsigned style = v.AsFlags(kFontStyles, "a font style");
        f.Bold = (style & fsBold) != 0;
        f.Italic = (style & fsItalic) != 0;
      }),
      EventProperty("OnClick", &TControl::OnClick),
      EventProperty("OnDblClick", &TControl::OnDblClick),
      EventProperty("OnEnter", &TControl::OnEnter),
      EventProperty("OnExit", &TControl::OnExit),
      EventProperty("OnKeyDown", &TControl::OnKeyDown),
      EventProperty("OnKeyUp", &TControl::OnKeyUp),
      EventProperty("OnKeyPress", &TControl::OnKeyPress),
      EventProperty("OnMouseDown", &TControl::OnMouseDown),
      EventProperty("OnMouseUp", &TControl::OnMouseUp),
      EventProperty("OnMouseMove", &TControl::OnMouseMove),
  });
  return table;
}

}  // namespace vespra::vcl
