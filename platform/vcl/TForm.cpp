/*
 * Runs a top-level form from stored layout to closed window: it builds the controls, opens the
 * window, paints into a picture and turns display events into calls on controls. Show opens the
 * window, places the focus and presents the first picture; ShowModal wraps it in an event loop
 * that ends when a close is accepted or the application quits. Keys follow ActiveControl_ and the
 * mouse follows Capture_. Both are borrowed pointers, so ControlRemoved has to clear them when a
 * control goes away. Changes set Dirty_, and the picture is redrawn at the next PaintIfDirty.
 */
#include "platform/vcl/TForm.h"

#include <algorithm>

#include "platform/vcl/Errors.h"
#include "platform/vcl/LayoutReader.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/Text.h"

namespace vespra::vcl {

namespace vk = display::vk;

TForm::TForm(TComponent* AOwner) : TControl(AOwner) {
  SetParentFont(false);
  SetColor(clBtnFace);
  SetVisibleFlagHidden();
  // No window exists yet, so this just stores the default size and marks the form dirty.
  SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
  // Controls leave while the form can still forget them.
  DestroyComponents();
  if (Application) Application->FormDestroyed(this);
  ForgetWindow();
}

// Goes straight to the base class, because the form's own SetVisible would run Hide with its
// application calls and OnHide while the form is still being constructed.
void TForm::SetVisibleFlagHidden() { TControl::SetVisible(false); }

// A missing application, an unknown name and an empty resource all arrive here as empty text and
// end in the same EReadError.
void TForm::Build(std::string_view layoutName) {
  std::string_view text = Application ? Application->FindResourceBytes(layoutName) : std::string_view();
  if (text.empty()) throw EReadError("no stored layout named " + std::string(layoutName));
  BuildFromText(text);
}

// OnCreate is itself bound by the layout, so it can run only after the reading is done; by then
// its handler finds the controls in place. A layout that fails to read throws before OnCreate
// runs.
void TForm::BuildFromText(std::string_view layoutText) {
  ReadLayout(layoutText, *this);
  if (OnCreate) OnCreate(this);
}

// The table is static because callers receive a reference that must outlive the call; forms that
// publish nothing share this one.
const TPublishedTable& TForm::Published() const {
  static const TPublishedTable none;
  return none;
}

void TForm::Loaded() { Realign(); }

// --- focus ---------------------------------------------------------------------------------------

std::vector<TControl*> TForm::TabOrderList() const {
  // The list holds hidden and disabled controls too, so callers test CanFocus themselves. A
  // focusable container comes before its own children. With a panel at tab order 0 holding edits
  // at 1 and 0, and a button at 1 beside the panel, the edits come out as 0, 1 and the button
  // follows.
  std::vector<TControl*> out;
  // Depth first through the containers, siblings in tab order (creation order breaks ties).
  auto walk = [&out](auto&& self, const TControl* parent) -> void {
    std::vector<TControl*> kids;
    for (int i = 0; i < parent->ControlCount(); ++i) kids.push_back(parent->Controls(i));
    std::stable_sort(kids.begin(), kids.end(), [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TControl* k : kids) {
      if (k->Focusable()) out.push_back(k);
      // The lambda has no name of its own to call, so it is handed itself as an argument.
      self(self, k);
    }
  };
  walk(walk, this);
  return out;
}

// Null is accepted and leaves the form without a focused control. A control of another form is
// refused even while this form is hidden, but the CanFocus test waits until the form is visible.
void TForm::SetActiveControl(TControl* control, TFocusCause cause) {
  if (control == ActiveControl_) return;
  if (control && (control->ParentForm() != this || (Visible() && !control->CanFocus())))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  TControl* old = ActiveControl_;
  if (!Visible()) {
    // Before the form shows, this only names the control that gets the focus on opening.
    ActiveControl_ = control;
    return;
  }
  // Recorded before DoExit runs, so an exit handler already sees the new control as active, and a
  // focus move it makes itself can be told apart afterwards.
  ActiveControl_ = control;
  FocusCause_ = cause;
  if (old) {
    try {
      old->DoExit();
    } catch (...) {
      // An exit handler that fails keeps the focus where it was; the failure is shown as usual.
      ActiveControl_ = old;
      MarkDirty();
      throw;
    }
  }
  // The exit handler may have moved the focus on; then that move stands.
  if (ActiveControl_ == control && control) control->DoEnter(cause);
  MarkDirty();
}

// The search runs over the full tab list rather than over the stops alone, so that a starting
// control which is not a tab stop still has a place to count from.
void TForm::SelectNext(TControl* from, bool forward) {
  std::vector<TControl*> list = TabOrderList();
  std::vector<TControl*> stops;
  for (TControl* c : list)
    if (c->TabStop() && c->CanFocus()) stops.push_back(c);
  if (stops.empty()) return;
  auto it = std::find(list.begin(), list.end(), from);
  TControl* next = nullptr;
  // With no starting control, or one outside the list, Tab enters at the first stop and Shift+Tab
  // at the last.
  if (it == list.end()) {
    next = forward ? stops.front() : stops.back();
  } else {
    std::size_t n = list.size(), at = std::size_t(it - list.begin());
    for (std::size_t step = 1; step <= n && !next; ++step) {
      // Wraps at both ends: with four controls, forward from index 3 gives (3 + 1) % 4 = 0, and
      // backward from 0 gives (0 + 4 - 1) % 4 = 3. Adding n first keeps the unsigned subtraction
      // from going below zero. The last step lands on the starting control again, which the test
      // after the loop turns into no move.
      TControl* c = list[forward ? (at + step) % n : (at + n - step) % n];
      if (c->TabStop() && c->CanFocus()) next = c;
    }
  }
  if (next && next != from) SetActiveControl(next, TFocusCause::Keyboard);
}

// Prefers the control named while the form was hidden, then the first tab stop that can take the
// focus. With neither, the form opens without a focused control.
void TForm::FocusFirst(TFocusCause cause) {
  TControl* target = ActiveControl_;
  if (target && !target->CanFocus()) target = nullptr;
  if (!target)
    for (TControl* c : TabOrderList())
      if (c->TabStop() && c->CanFocus()) { target = c; break; }
  // Cleared first, since SetActiveControl returns early when the control is already the active one
  // and its DoEnter would not run. It also means no DoExit is called on opening.
  ActiveControl_ = nullptr;
  if (target) SetActiveControl(target, cause);
}

namespace {
// Depth first in Controls order, not tab order, and the first match wins. Visibility is not looked
// at here; DialogKey tests CanFocus before it clicks.
template <class Pred>
TButton* FindButton(const TControl* parent, Pred pred) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (auto* b = dynamic_cast<TButton*>(c); b && pred(b)) return b;
    if (TButton* inner = FindButton(c, pred)) return inner;
  }
  return nullptr;
}
}  // namespace

TButton* TForm::DefaultButton() const {
  return FindButton(this, [](TButton* b) { return b->Default(); });
}
TButton* TForm::CancelButton() const {
  return FindButton(this, [](TButton* b) { return b->Cancel(); });
}

// The focus is dropped without DoExit, because the control is on its way out and must not be
// called back.
void TForm::ControlRemoved(TControl* control) {
  if (ActiveControl_ == control) ActiveControl_ = nullptr;
  if (Capture_ == control) Capture_ = nullptr;
  if (Application) Application->ControlRemoved(control);
  MarkDirty();
}

// --- showing and modal runs --------------------------------------------------------------------------

void TForm::SetVisible(bool v) {
  if (v)
    Show();
  else
    Hide();
}

void TForm::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  // Before the window is opened the bounds are merely stored; EnsureWindow uses them later.
  if (Window_ && Application && Application->Display())
    Application->Display()->SetBounds(Window_, WindowBounds(Application->Scale()));
  MarkDirty();
}

gfx::TRect TForm::WindowBounds(gfx::TScale scale) const {
  // The corner and the client size each scaled, so the picture, which is the client area at the
  // scale, fills the window exactly wherever it stands.
  const gfx::TPoint corner = scale.Device(gfx::TPoint{Left(), Top()});
  const gfx::TSize client = scale.Device(gfx::TSize{Width(), Height()});
  return gfx::TRect::Sized(corner.X, corner.Y, client.Width, client.Height);
}

void TForm::CaptionChanged() {
  if (Window_ && Application && Application->Display()) Application->Display()->SetTitle(Window_, Caption());
}

// Does nothing when the window is already open or there is no display, so Show can call it each
// time.
void TForm::EnsureWindow() {
  display::IDisplay* d = Application ? Application->Display() : nullptr;
  if (Window_ || !d) return;
  const gfx::TScale scale = d->Scale();
  display::TWindowSpec window;
  window.Kind = display::TWindowKind::Dialog;
  window.Bounds = WindowBounds(scale);
  window.Title = Caption();
  // ShowModal sets Modal_ before it calls Show so that the window is opened as a modal one.
  window.Modal = Modal_;
  // Show calls this before FormShown, so the active form read here is the one from before this
  // form was announced. A form is not made its own owner.
  if (TForm* owner = Application->ActiveForm(); owner && owner != this) window.Owner = owner->Window_;
  // Declared outside the branch because window.Icon points to it, and it has to stay alive until
  // OpenWindow has returned.
  gfx::TFramebuffer icon;
  const gfx::TBitmap& bmp = Application->Icon();
  if (!bmp.Empty()) {
    // With its transparency: the top byte of each pixel is its opacity (Display.h), written
    // directly since SetPixel keeps colours only.
    icon.Resize(bmp.Width(), bmp.Height());
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x)
        icon.Data()[y * bmp.Width() + x] = bmp.Opaque(x, y) ? 0xFF000000u | bmp.Pixel(x, y) : 0;
    window.Icon = &icon;
  }
  Window_ = d->OpenWindow(window);
  if (Window_ && Position_ == poScreenCenter) {
    // The whole window is centred, its frame included, in layout units; the frame is the window
    // manager's, so it is known only once the window exists.
    const display::TFrameExtents frame = d->FrameExtents(Window_);
    const gfx::TSize screen = scale.Layout(d->ScreenSize());
    const gfx::TSize outer{Width() + scale.Layout(frame.Left + frame.Right),
                           Height() + scale.Layout(frame.Top + frame.Bottom)};
    // Where one layout unit is one pixel, a 320 x 240 form with frame edges adding 8 and 30 is 328
    // x 270 outside; on a 1920 x 1080 screen it goes to (1920 - 328) / 2 = 796 and (1080 - 270) /
    // 2 = 405. The base SetBounds stores this, and the next line moves the window.
    TControl::SetBounds((screen.Width - outer.Width) / 2, (screen.Height - outer.Height) / 2, Width(), Height());
    d->SetBounds(Window_, WindowBounds(scale));
  }
  Dirty_ = true;
}

// The handle is cleared even when no display is left to destroy the window, so that EnsureWindow
// does not mistake an old handle for an open window.
void TForm::ForgetWindow() {
  if (Window_ && Application && Application->Display()) Application->Display()->DestroyWindow(Window_);
  Window_ = 0;
  Dirty_ = true;
}

void TForm::Show() {
  if (!Application) throw EInvalidOperation("There is no application object");
  // Remembered because showing a form that is already visible announces and presents it again but
  // must not repeat OnShow or move the focus.
  bool wasVisible = Visible();
  // The base setter is used since the form's own SetVisible would call Show again. The flag has to
  // be set before FocusFirst and PaintIfDirty: while the form is hidden, the first would only name
  // a control and the second would paint nothing.
  if (!wasVisible) TControl::SetVisible(true);
  EnsureWindow();
  Application->FormShown(this);
  // The form opens with its focus in place, so that its first picture is the one it shows once
  // open: painted before the focus moved, the focused control would be drawn again, and sent
  // again, straight after the window appeared.
  if (!wasVisible) {
    if (OnShow) OnShow(this);
    FocusFirst(TFocusCause::Opening);
  }
  if (display::IDisplay* d = Application->Display(); d && Window_) {
    PaintIfDirty();
    d->Show(Window_);
  }
}

void TForm::Hide() {
  if (!Visible()) return;
  // Cleared before the handlers run, so a Hide called from OnHide returns at once.
  TControl::SetVisible(false);
  // The release of a held button may not reach a hidden form, so the mouse is let go here.
  Capture_ = nullptr;
  CancelTree();
  if (Window_ && Application && Application->Display()) Application->Display()->Hide(Window_);
  if (Application) Application->FormHidden(this);
  if (OnHide) OnHide(this);
}

bool TForm::Active() const { return Application && Application->ActiveForm() == this; }

// Without an OnClose handler the action stays caHide and the form closes. Any action other than
// caNone hides it.
bool TForm::DoClose() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return false;
  Hide();
  return true;
}

void TForm::Close() {
  if (Modal_) {
    // DoClose is left to the ShowModal loop, which calls it once the current event is finished;
    // calling it here as well would ask OnClose twice.
    ModalResult_ = mrCancel;
    return;
  }
  DoClose();
}

// A result set by a handler is picked up after the event that set it. For example, Close stores
// mrCancel, the loop calls DoClose, and if OnClose answers caNone the result goes back to mrNone
// and the loop waits for the next event. OnClose may also change the result, and the changed value
// is what gets returned.
TModalResult TForm::ShowModal() {
  if (!Application) throw EInvalidOperation("There is no application object");
  if (Modal_ || Visible()) throw EInvalidOperation("Cannot make a visible window modal");
  Application->BeginModal(this);
  Modal_ = true;
  ModalResult_ = mrNone;
  bool quit = false;
  try {
    // Inside the try block, so that a failure while opening still reaches EndModal and BeginModal
    // is not left without its partner.
    Show();
    for (;;) {
      if (!Application->HandleOneEvent() || Application->Terminated()) {
        quit = true;
        break;
      }
      if (ModalResult_ == mrNone) continue;
      bool closed = false;
      try {
        closed = DoClose();
      } catch (...) {
        // A close handler that fails keeps the form open, like any other failed user action.
        Application->HandleException(std::current_exception());
        if (Application->Terminated()) { quit = true; break; }
      }
      if (closed) break;
      // Reached after caNone or a failed close handler. A result left standing would ask to close
      // again after the next event, whatever that event was.
      ModalResult_ = mrNone;
    }
  } catch (...) {
    Modal_ = false;
    Hide();
    Application->EndModal(this);
    throw;
  }
  // Modal_ is cleared first so that OnHide handlers no longer see a modal form. After an accepted
  // close DoClose has already hidden the form and this Hide returns at once; after a quit it does
  // the hiding.
  Modal_ = false;
  Hide();
  Application->EndModal(this);
  if (quit) {
    // A result set during the event that ended the application is thrown away, so the caller does
    // not take it for an answer.
    ModalResult_ = mrNone;
    return mrNone;
  }
  return ModalResult_;
}

// --- painting --------------------------------------------------------------------------------------

void TForm::Paint(gfx::TPainter& painter) { painter.FillRect(ClientRect(), Color()); }

void TForm::PaintTo(gfx::TFramebuffer& target) {
  // Without an application the default scale is used, so a form can still be painted on its own.
  const gfx::TScale scale = Application ? Application->Scale() : gfx::TScale();
  const gfx::TSize size = scale.Device(gfx::TSize{Width(), Height()});
  if (target.Width() != size.Width || target.Height() != size.Height) target.Resize(size.Width, size.Height);
  gfx::TPainter painter(target, scale);
  PaintTree(painter);
}

void TForm::PaintIfDirty() {
  display::IDisplay* d = Application ? Application->Display() : nullptr;
  if (!d || !Window_ || !Dirty_ || !Visible()) return;
  // Cleared before painting, so that anything invalidated while painting stays marked for the next
  // call.
  Dirty_ = false;
  PaintTo(Picture_);
  d->Present(Window_, Picture_);
}

// --- input -------------------------------------------------------------------------------------------

void TForm::HandleEvent(const display::TEvent& e) {
  using T = display::TEventType;
  // The cases use Application without a test, so events must be delivered only while it exists.
  switch (e.Type) {
    case T::KeyDown: HandleKeyDown(e.Key, e.Shift); break;
    case T::KeyUp: HandleKeyUp(e.Key, e.Shift); break;
    case T::Char: HandleChar(static_cast<char>(e.Char), e.Shift); break;
    case T::MouseDown:
    case T::MouseMove:
    case T::MouseUp: HandleMouse(e); break;
    case T::MouseLeave:
      Application->MouseOver(nullptr, {});
      break;
    case T::Close: Close(); break;
    case T::Expose:
      // Exposure just marks the form; the picture is drawn and presented by the next PaintIfDirty.
      Dirty_ = true;
      break;
    case T::FocusIn:
      if (OnActivate) OnActivate(this);
      break;
    case T::FocusOut:
      Application->CancelHint();
      if (OnDeactivate) OnDeactivate(this);
      break;
    case T::Timer: Application->TimerFired(e.TimerId); break;
  }
}

// Handlers take the key by reference and set it to 0 to use it up, which is why 0 is tested after
// each call.
void TForm::HandleKeyDown(std::uint16_t key, TShiftState shift) {
  Application->CancelHint();
  // Clears a mark left by an earlier key that produced no character; otherwise the next typed
  // character would be lost.
  Application->SetSwallowChar(false);
  if (key == vk::F4 && (shift & ssAlt)) {
    Application->SetSwallowChar(true);
    Close();
    return;
  }
  if (KeyPreview_) {
    // Named with its class to run the form's own key handling directly, before the focused control
    // is asked.
    TControl::KeyDown(key, shift);
    if (key == 0) return;
  }
  TControl* focus = ActiveControl_;
  if (focus) {
    focus->KeyDown(key, shift);
    if (key == 0) return;
  } else if (!KeyPreview_) {
    // Reached when nothing has the focus. With KeyPreview the form has already had this key and
    // must not get it twice.
    TControl::KeyDown(key, shift);
    if (key == 0) return;
  }
  // The focused control was given Tab first and can keep it by clearing the key. Tab with Ctrl or
  // Alt does not move the focus.
  if (key == vk::Tab && !(shift & (ssAlt | ssCtrl))) {
    // Keeps the tab character that follows from being typed into the newly focused control.
    Application->SetSwallowChar(true);
    SelectNext(ActiveControl_, !(shift & ssShift));
    return;
  }
  DialogKey(key, shift);
}

// Modified keys press no button. For Enter, a focused button goes before the default one; Escape
// goes to the cancel button wherever the focus is.
bool TForm::DialogKey(std::uint16_t key, TShiftState shift) {
  if (shift & (ssAlt | ssCtrl | ssShift)) return false;
  TButton* target = nullptr;
  if (key == vk::Return) {
    target = dynamic_cast<TButton*>(ActiveControl_);
    if (!target) target = DefaultButton();
  } else if (key == vk::Escape) {
    target = CancelButton();
  }
  if (!target || !target->CanFocus()) return false;
  // Before the click: a click that opens a nested run must not hand it this key's character.
  Application->SetSwallowChar(true);
  target->Click();
  return true;
}

void TForm::HandleKeyUp(std::uint16_t key, TShiftState shift) {
  if (KeyPreview_) {
    TControl::KeyUp(key, shift);
    if (key == 0) return;
  }
  if (ActiveControl_) ActiveControl_->KeyUp(key, shift);
}

void TForm::HandleChar(char ch, TShiftState shift) {
  if (Application->TakeSwallowChar()) return;
  // With Alt held the character is an accelerator or nothing: it is not passed on as typed text
  // when no control answers.
  if (shift & ssAlt) {
    TryAccelerator(ch);
    return;
  }
  char key = ch;
  if (KeyPreview_) {
    // The handler may replace the character as well as clear it; the steps below work with what it
    // leaves.
    TControl::KeyPress(key);
    if (key == 0) return;
  }
  // The comparison below goes through unsigned char because a code page 1252 letter such as 0xE9
  // is -23 in a signed char and would count as below the space. Space and control characters are
  // not tried as accelerators.
  TControl* focus = ActiveControl_;
  // Where the focused control takes no typed characters, a letter may be an accelerator.
  if ((!focus || !focus->WantsChars()) && static_cast<unsigned char>(key) > ' ' && TryAccelerator(key)) return;
  if (focus)
    focus->KeyPress(key);
  else if (!KeyPreview_)
    TControl::KeyPress(key);
}

// A hidden or disabled container is skipped with everything in it. A control is asked before its
// children, and the walk stops at the first that accepts.
bool TForm::TryAccelerator(char ch) {
  if (UpperCp1252(ch) == 0) return false;
  auto walk = [ch](auto&& self, TControl* parent) -> bool {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* c = parent->Controls(i);
      if (!c->Visible() || !c->Enabled()) continue;
      if (c->Accelerator(ch)) return true;
      if (self(self, c)) return true;
    }
    return false;
  };
  return walk(walk, this);
}

void TForm::HandleMouse(const display::TEvent& e) {
  using T = display::TEventType;
  // A pointer far outside the window means the same as one just outside it; holding it within a
  // range no screen reaches keeps the screen and control coordinates worked out from it in range.
  // The display's device pixels become layout units here, for everything after: hit tests,
  // capture, the controls' handlers and the hints.
  constexpr int kFar = 1 << 20;
  const gfx::TPoint p = Application->Scale().Layout(gfx::TPoint{std::clamp(e.X, -kFar, kFar), std::clamp(e.Y, -kFar, kFar)});
  TControl* under = ControlAt(p);
  if (e.Type != T::MouseMove) Application->CancelHint();
  // A captured control goes on receiving the mouse when the pointer has left it.
  TControl* target = Capture_ ? Capture_ : under;
  // Form coordinates less the control's origin: (150, 90) over a control at (100, 60) becomes (50,
  // 30). The origin is read at the time of the call, so a control moved by a focus handler is
  // still met correctly. The control must not be null.
  auto local = [&](TControl* c) {
    gfx::TPoint o = c->FormOrigin();
    return gfx::TPoint{p.X - o.X, p.Y - o.Y};
  };
  switch (e.Type) {
    case T::MouseDown: {
      if (!target || !target->EnabledInTree()) return;
      if (e.Button == TMouseButton::Left && target != this && target->CanFocus()) {
        SetActiveControl(target, TFocusCause::Mouse);
        // The exit handler of the old control may have hidden or removed this one.
        if (ControlAt(p) != target) return;
      }
      // Set before the handler runs, so that if the handler removes the control or hides the form,
      // the capture is cleared with it.
      Capture_ = target;
      gfx::TPoint l = local(target);
      TShiftState shift = e.Shift | (e.DoubleClick ? ssDouble : 0u);
      target->MouseDown(e.Button, shift, l.X, l.Y);
      // MouseDown may have removed the control; a capture that still names it shows that it can be
      // called again.
      if (e.DoubleClick && Capture_ == target) target->DblClick();
      break;
    }
    case T::MouseMove: {
      // Hovering follows the control really under the pointer, not the captured one, and the bare
      // form counts as no control.
      Application->MouseOver(under == this ? nullptr : under, p);
      // A control disabled in the middle of a drag still gets the moves while it holds the
      // capture; otherwise it must be enabled.
      if (target && (Capture_ || target->EnabledInTree())) {
        gfx::TPoint l = local(target);
        target->MouseMove(e.Shift, l.X, l.Y);
      }
      break;
    }
    case T::MouseUp: {
      // Released before the handler runs, and even when the target is disabled, so that no later
      // movement goes to a control whose button is already up. The target was taken from the
      // capture beforehand.
      Capture_ = nullptr;
      if (!target || !target->EnabledInTree()) return;
      gfx::TPoint l = local(target);
      target->MouseUp(e.Button, e.Shift, l.X, l.Y);
      break;
    }
    default: break;
  }
}

// --- stored properties --------------------------------------------------------------------------

namespace {
constexpr TNamedValue<TFormBorderStyle> kBorderStyles[] = {
    {"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog}};
constexpr TNamedValue<TBorderIcon> kBorderIcons[] = {
    {"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}};
constexpr TNamedValue<TPosition> kPositions[] = {{"poDesigned", poDesigned}, {"poScreenCenter", poScreenCenter}};

// The handler type is deduced from the member pointer, so one helper serves both the plain
// notifications and OnClose.
template <class E>
TPropertyInfo FormEvent(std::string_view name, E TForm::*slot) {
  return Property<TForm>(name, [slot](TForm& f, const TLayoutValue& v, TLayoutReader& r) { f.*slot = r.Handler<E>(v); });
}
}  // namespace

const TPropertyTable& TForm::PropertyTable() {
  using V = const TLayoutValue&;
  using R = TLayoutReader&;
  // Built on the first call and linked to the TControl table. PixelsPerInch and TextHeight are
  // read with a range but not stored, so layouts that carry them still load.
  static const TPropertyTable table(&TControl::PropertyTable(), {
      Property<TForm>("ClientWidth", [](TForm& f, V v, R) { f.SetClientWidth(int(v.AsInteger(0, 32767))); }),
      Property<TForm>("ClientHeight", [](TForm& f, V v, R) { f.SetClientHeight(int(v.AsInteger(0, 32767))); }),
      Property<TForm>("BorderStyle", [](TForm& f, V v, R) { f.SetBorderStyle(v.AsEnum(kBorderStyles, "a border style")); }),
      Property<TForm>("BorderIcons", [](TForm& f, V v, R) { f.SetBorderIcons(v.AsFlags(kBorderIcons, "a border icon")); }),
      Property<TForm>("Position", [](TForm& f, V v, R) { f.SetPosition(v.AsEnum(kPositions, "a position")); }),
      Property<TForm>("KeyPreview", [](TForm& f, V v, R) { f.SetKeyPreview(v.AsBoolean()); }),
      Property<TForm>("PixelsPerInch", [](TForm&, V v, R) { (void)v.AsInteger(1, 10000); }),
      Property<TForm>("TextHeight", [](TForm&, V v, R) { (void)v.AsInteger(1, 1000); }),
      Property<TForm>("ActiveControl", [](TForm& f, V v, R r) {
        // Put off because the form's properties can name a control that has not been created yet.
        // The value is captured by copy but the form and the reader by reference, so fixups must
        // run while both are alive.
        r.AddFixup([&f, v, &r] {
          auto* c = dynamic_cast<TControl*>(&r.Component(v));
          if (!c || !c->Focusable()) v.Fail("ActiveControl " + std::string(v.Text) + " cannot take the focus");
          f.SetActiveControl(c);
        });
      }),
      FormEvent("OnCreate", &TForm::OnCreate),
      FormEvent("OnShow", &TForm::OnShow),
      FormEvent("OnHide", &TForm::OnHide),
      FormEvent("OnActivate", &TForm::OnActivate),
      FormEvent("OnDeactivate", &TForm::OnDeactivate),
      FormEvent("OnClose", &TForm::OnClose),
  });
  return table;
}

}  // namespace vespra::vcl
