/*
 * Runs the modal event loop for the application's forms and routes events, hints and failures
 * between them and the display. BeginModal pushes a form and, for an outermost run without a
 * supplied display, opens one; HandleOneEvent paints, waits and passes the event to Dispatch;
 * EndModal pops the form and closes a display opened here. MouseOver arms a timer, TimerFired
 * shows or hides the hint, and CancelHint resets that state. Windows depend on the display, so the
 * hint window and the forms' windows are given up before a display goes.
 */
#include "platform/vcl/TApplication.h"

#include <algorithm>
#include <cstdio>

#include "platform/vcl/Errors.h"
#include "platform/vcl/THintWindow.h"
#include "platform/vcl/TControl.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TMessageForm.h"
#include "platform/vcl/TScopedForm.h"

namespace vespra::vcl {

TApplication* Application = nullptr;

namespace {
constexpr std::uint32_t kHintShowTimer = 0x4801, kHintHideTimer = 0x4802;
}

TApplication::TApplication(const TServices& services) : TComponent(nullptr), Services_(services) {
  // A second application leaves the global alone, and its destructor does too, because it clears
  // the pointer only when it is its own.
  if (!Application) Application = this;
}

TApplication::~TApplication() {
  // Has to run while Display_ is still valid, since it kills timers there.
  CancelHint();
  HintWindow_.reset();
  // Forms go first: their windows belong to the display, which goes after them.
  DestroyComponents();
  Owned_.reset();
  Display_ = nullptr;
  if (Application == this) Application = nullptr;
}

std::string TApplication::LoadStr(std::uint16_t id) const { return Services_.Strings.LoadString(id); }

void TApplication::AddResources(std::span<const win::TResource> table) { Resources_.push_back(table); }

std::string_view TApplication::FindResourceBytes(std::string_view name) const {
  // An empty result counts as not found, so an empty resource in an early table does not hide a
  // filled one of the same name in a later table.
  for (const auto& table : Resources_)
    if (std::string_view bytes = win::FindResourceBytes(table, name); !bytes.empty()) return bytes;
  return {};
}

gfx::TBitmap TApplication::LoadPicture(std::string_view name) const {
  std::string_view bytes = FindResourceBytes(name);
  if (bytes.empty()) return {};
  auto bmp = gfx::TBitmap::FromText(bytes);
  if (!bmp) return {};
  return std::move(*bmp);
}

std::vector<TForm*> TApplication::Forms() const {
  std::vector<TForm*> out;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* f = dynamic_cast<TForm*>(Components(i))) out.push_back(f);
  return out;
}

// --- the display ------------------------------------------------------------------------------

void TApplication::UseDisplay(display::IDisplay* display) {
  if (display == Supplied_) return;
  // Checked before anything is touched, so a refused change leaves the old display and its windows
  // in use.
  if (!ModalStack_.empty()) throw EInvalidOperation("The display cannot change during a modal run");
  CancelHint();
  HintWindow_.reset();
  for (TForm* f : Forms()) f->ForgetWindow();
  Owned_.reset();
  Supplied_ = display;
  Display_ = display;
}

void TApplication::CloseOwnedDisplay() {
  CancelHint();
  HintWindow_.reset();
  for (TForm* f : Forms()) f->ForgetWindow();
  Owned_.reset();
  // A display is opened only when none was supplied, so after such a run this sets Display_ back
  // to null.
  Display_ = Supplied_;
}

// --- modal runs ---------------------------------------------------------------------------------

void TApplication::BeginModal(TForm* form) {
  // Only an outermost run resets Terminated_ and opens a display; a nested run shares both. This
  // comes before the pushes, so a failed open throws with both stacks unchanged.
  if (ModalStack_.empty()) {
    Terminated_ = false;
    if (!Supplied_ && !Owned_) {
      std::string error;
      Owned_ = display::OpenDisplay(error);
      if (!Owned_) throw EDisplayError(error.empty() ? "cannot open a display" : error);
      Display_ = Owned_.get();
    }
  }
  PreviouslyActive_.push_back(ActiveForm_);
  ModalStack_.push_back(form);
  CancelHint();
}

void TApplication::EndModal(TForm* form) {
  auto it = std::find(ModalStack_.begin(), ModalStack_.end(), form);
  if (it == ModalStack_.end()) return;
  std::size_t index = std::size_t(it - ModalStack_.begin());
  TForm* previous = PreviouslyActive_[index];
  ModalStack_.erase(ModalStack_.begin() + std::ptrdiff_t(index));
  PreviouslyActive_.erase(PreviouslyActive_.begin() + std::ptrdiff_t(index));
  CancelHint();
  // The form that was active before the run gets the focus back if it is still visible. Otherwise
  // the active form changes only if it is the one ending or is hidden, and the innermost remaining
  // modal form, if there is one, takes its place.
  if (previous && previous->Visible()) {
    ActiveForm_ = previous;
    if (Display_ && previous->WindowId()) Display_->Activate(previous->WindowId());
  } else if (ActiveForm_ == form || (ActiveForm_ && !ActiveForm_->Visible())) {
    ActiveForm_ = ModalStack_.empty() ? nullptr : ModalStack_.back();
  }
  if (ModalStack_.empty() && Owned_) CloseOwnedDisplay();
}

gfx::TScale TApplication::Scale() const { return Display_ ? Display_->Scale() : gfx::TScale(); }

bool TApplication::AcceptsInput(const TForm* form) const { return ModalStack_.empty() || ModalStack_.back() == form; }

void TApplication::FormShown(TForm* form) {
  ActiveForm_ = form;
}

void TApplication::FormHidden(TForm* form) {
  CancelHint();
  // Hiding a form that is not active leaves the active one as it is. Otherwise the search goes
  // from the innermost modal form outwards, past the form being hidden.
  if (ActiveForm_ != form) return;
  ActiveForm_ = nullptr;
  for (auto it = ModalStack_.rbegin(); it != ModalStack_.rend(); ++it)
    if (*it != form && (*it)->Visible()) { ActiveForm_ = *it; return; }
}

void TApplication::FormDestroyed(TForm* form) {
  if (ActiveForm_ == form) ActiveForm_ = nullptr;
  // EndModal tests the previous form for null, so clearing the entry keeps it from activating a
  // destroyed form.
  for (TForm*& f : PreviouslyActive_)
    if (f == form) f = nullptr;
  ModalStack_.erase(std::remove(ModalStack_.begin(), ModalStack_.end(), form), ModalStack_.end());
}

TForm* TApplication::FormOfWindow(display::TWindowId w) const {
  // A form without a window also has id 0, so an event without a window must not be matched
  // against the forms.
  if (w == 0) return nullptr;
  for (TForm* f : Forms())
    if (f->WindowId() == w) return f;
  return nullptr;
}

bool TApplication::HandleOneEvent() {
  if (!Display_) return false;
  for (TForm* f : Forms()) f->PaintIfDirty();
  if (OnIdle) OnIdle();
  display::TEvent e;
  // Alive is asked first, so a dead display is never waited on. Both cases set Terminated_, which
  // later sends ShowException to standard error.
  if (!Display_->Alive() || Display_->WaitEvent(e) == display::TWaitResult::Quit) {
    Terminated_ = true;
    return false;
  }
  Dispatch(e);
  return true;
}

void TApplication::Dispatch(const display::TEvent& e) {
  using T = display::TEventType;
  TForm* form = FormOfWindow(e.Window);
  if (!form) return;  // the hint window, or a window already gone
  bool input = e.Type == T::KeyDown || e.Type == T::KeyUp || e.Type == T::Char || e.Type == T::MouseDown ||
               e.Type == T::MouseMove || e.Type == T::MouseUp || e.Type == T::Close;
  // Close counts as input, so a form beneath a modal run cannot be closed through its window.
  // Types outside the list, such as FocusIn, go on to the steps below.
  if (input && (!AcceptsInput(form) || !form->Visible())) return;
  if (e.Type == T::FocusIn && !AcceptsInput(form) && Display_) {
    // A form under a modal run cannot be the active one: the modal form takes the focus back.
    TForm* top = ModalStack_.back();
    if (top->WindowId() && top != form) Display_->Activate(top->WindowId());
    return;
  }
  // A failure in a handler is reported here and does not leave the loop, so HandleOneEvent still
  // returns true.
  try {
    form->HandleEvent(e);
  } catch (...) {
    HandleException(std::current_exception());
  }
}

// --- hints ----------------------------------------------------------------------------------------

void TApplication::SetShowHint(bool v) {
  ShowHint_ = v;
  if (!v) CancelHint();
}

void TApplication::CancelHint() {
  // TimerWindow_ is 0 when no hint timer was armed. Either timer may be pending, so both are
  // killed; a timer event that still arrives afterwards is ignored by TimerFired.
  if (Display_ && TimerWindow_) {
    Display_->KillTimer(TimerWindow_, kHintShowTimer);
    Display_->KillTimer(TimerWindow_, kHintHideTimer);
  }
  TimerWindow_ = 0;
  if (HintWindow_ && HintWindow_->Showing()) HintWindow_->Hide();
  HintControl_ = nullptr;
}

void TApplication::MouseOver(TControl* control, gfx::TPoint at) {
  // Moves within one control do not restart the timer, so the pause counts from entering it. The
  // point is followed until the hint shows, then stays put.
  if (control == HintControl_) {
    if (!(HintWindow_ && HintWindow_->Showing())) HintPoint_ = at;
    return;
  }
  CancelHint();
  // Recorded even when no hint is due, so further moves over the same control take the short way
  // out above.
  HintControl_ = control;
  HintPoint_ = at;
  if (!control || !ShowHint_ || !control->ShowHint() || control->Hint().empty() || !Display_) return;
  TForm* form = control->ParentForm();
  if (!form || !form->WindowId()) return;
  TimerWindow_ = form->WindowId();
  Display_->SetTimer(TimerWindow_, kHintShowTimer, HintPause_);
}

void TApplication::TimerFired(std::uint32_t id) {
  if (!Display_ || !TimerWindow_) return;
  if (id == kHintShowTimer) {
    // Killed as it fires, so the hint is shown once for each time the timer is armed.
    Display_->KillTimer(TimerWindow_, kHintShowTimer);
    TForm* form = HintControl_ ? HintControl_->ParentForm() : nullptr;
    // During the pause the control may have been hidden or its form may have lost its window.
    if (!form || !form->WindowId() || !HintControl_->Showing()) return;
    if (!HintWindow_) HintWindow_ = std::make_unique<THintWindow>(*Display_);
    // The pointer's place on the screen is asked for now rather than at every move: the user may
    // have moved the window, and only a shown hint needs it.
    const gfx::TPoint origin = Display_->ClientOrigin(form->WindowId());
    // HintPoint_ is in layout units and the origin in device pixels, so the point is scaled before
    // the two are added. At scale 2, point (10, 5) with origin (100, 200) gives (120, 210).
    const gfx::TPoint pointer = Scale().Device(HintPoint_);
    HintWindow_->ActivateHint({origin.X + pointer.X, origin.Y + pointer.Y}, HintControl_->Hint());
    Display_->SetTimer(TimerWindow_, kHintHideTimer, HintHidePause_);
  } else if (id == kHintHideTimer) {
    Display_->KillTimer(TimerWindow_, kHintHideTimer);
    // The hint stays hidden until the pointer moves to another control.
    if (HintWindow_) HintWindow_->Hide();
  }
}

void TApplication::ControlRemoved(TControl* control) {
  // HintControl_ is a plain pointer that a pending timer would still use, so it is dropped before
  // the control goes.
  if (HintControl_ == control) CancelHint();
}

// --- failures ----------------------------------------------------------------------------------------

TModalResult TApplication::ShowMessage(std::string_view text, std::string_view caption, TMessageIcon icon) {
  TScopedForm<TMessageForm> box(*this, text, caption, icon);
  return box->ShowModal();
}

void TApplication::ShowException(const std::exception& e) {
  std::string message = e.what();
  // "Disk full" becomes "Disk full.", "Disk full." stays as it is, and an empty message becomes a
  // single full stop.
  if (message.empty() || message.back() != '.') message += '.';
  try {
    // Thrown only to reach the standard error path below. Calling ShowMessage instead could start
    // a new outermost run, which clears Terminated_ and may open another display.
    if (Terminated_) throw EDisplayError("the display is gone");
    ShowMessage(message, "", TMessageIcon::Stop);
  } catch (const std::exception& shown) {
    std::fprintf(stderr, "vespra: %s (%s)\n", message.c_str(), shown.what());
  } catch (...) {
    std::fprintf(stderr, "vespra: %s\n", message.c_str());
  }
}

void TApplication::HandleException(std::exception_ptr failure) {
  // Rethrowing is how the type held by the exception_ptr is recovered; anything not derived from
  // std::exception gets a fixed text.
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(win::Exception("Unknown failure"));
  }
}

}  // namespace vespra::vcl
