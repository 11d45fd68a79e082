#pragma once
// The application object: owns every form, holds the services record (texts, date settings,
// clock, machine), the edition's resources and icon, owns the display for the length of an
// outermost modal run, runs the event loop of modal runs, shows hints, and shows failures in the
// message box.
//
// One exists at a time and is reachable as vcl::Application: the constructor sets the global
// when it is free, the destructor clears it. The library's load builds it (picker/
// BuildApplication.h), and so do the tests, with their fakes (tests/support/HeadlessApp.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Display.h"
#include "platform/gfx/Bitmap.h"
#include "platform/win/Resource.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TServices.h"

namespace vespra::vcl {

class TForm;
class TControl;
class THintWindow;

// The picture beside a message box's text.
enum class TMessageIcon { None, Stop };

class TApplication : public TComponent {
 public:
  // `services` (not owned) must outlive the application.
  explicit TApplication(const TServices& services);
  // Destroys every form (they are owned components), then the display if it owns one.
  ~TApplication() override;
  std::string_view ClassName() const override { return "TApplication"; }

  // --- services, resources, icon ---------------------------------------------------------------
  const TServices& Services() const { return Services_; }
  // The text of a string id of the services' table; empty when missing.
  std::string LoadStr(std::uint16_t id) const;
  // Adds a table of resources (stored layouts, text pictures); lookups search tables in the
  // order they were added.
  void AddResources(std::span<const win::TResource> table);
  // The bytes of a resource, or empty.
  std::string_view FindResourceBytes(std::string_view name) const;
  // A text picture resource (Bitmap.h), or an empty bitmap when missing or unreadable.
  gfx::TBitmap LoadPicture(std::string_view name) const;
  const gfx::TBitmap& Icon() const { return Icon_; }
  void SetIcon(const gfx::TBitmap& icon) { Icon_ = icon; }

  // --- hints -----------------------------------------------------------------------------------
  bool ShowHint() const { return ShowHint_; }
  void SetShowHint(bool v);
  std::uint32_t HintPause() const { return HintPause_; }          // 500 ms
  void SetHintPause(std::uint32_t ms) { HintPause_ = ms; }
  std::uint32_t HintHidePause() const { return HintHidePause_; }  // 2500 ms
  void SetHintHidePause(std::uint32_t ms) { HintHidePause_ = ms; }
  // Hides the hint window, if one shows, and forgets the control under the pointer.
  void CancelHint();
  // The hint window (showing or not), for tests.
  THintWindow* HintWindow() const { return HintWindow_.get(); }

  // --- the display -----------------------------------------------------------------------------
  // Uses `display` (not owned, never closed) instead of opening one per outermost run; null goes
  // back to opening one.
  void UseDisplay(display::IDisplay* display);
  // The display in use, or null outside a run (when none was supplied).
  display::IDisplay* Display() const { return Display_; }
  // The display's scale: what turns the forms' layout units into its device pixels, and back
  // (1 without a display).
  gfx::TScale Scale() const;

  // --- modal runs ------------------------------------------------------------------------------
  // True once a run ended on the display's Quit; cleared when the next outermost run starts.
  bool Terminated() const { return Terminated_; }
  // How deep modal runs are nested now (0 outside any).
  int ModalLevel() const { return int(ModalStack_.size()); }
  // The form that takes input now: the innermost modal form, or the active form.
  TForm* ActiveForm() const { return ActiveForm_; }
  // Runs before the loop waits for the next event, after painting (tests look at state here).
  std::function<void()> OnIdle;

  // --- failures --------------------------------------------------------------------------------
  // Shows a failure in the message box: stop icon, empty title, the message followed by "." (not
  // doubled when the message already ends in one). Never throws; when no display can be opened
  // the text goes to standard error instead.
  void ShowException(const std::exception& e);
  // A modal message box with an OK button (default and cancel): returns mrOk for OK, Enter or
  // Escape, mrCancel for the system menu's Close, mrNone when the run ended on Quit.
  TModalResult ShowMessage(std::string_view text, std::string_view caption, TMessageIcon icon);
  // What a failure that escaped a handler does: a vespra::Exception or std::exception is shown;
  // anything else as "Unknown failure".
  void HandleException(std::exception_ptr failure);

  // --- used by TForm -----------------------------------------------------------------------------
  // Begins an outermost or nested run of `form`: opens the display when needed (EDisplayError),
  // keeps input for the form.
  void BeginModal(TForm* form);
  // Ends it: the previous form takes input and is active again; the outermost run closes the
  // display it opened.
  void EndModal(TForm* form);
  // Paints every dirty form, presents, runs OnIdle, waits for one event and dispatches it. False
  // when the display answered Quit.
  bool HandleOneEvent();
  // Forms tell the application when they show, hide, go away or are activated.
  void FormShown(TForm* form);
  void FormHidden(TForm* form);
  void FormDestroyed(TForm* form);
  // Whether a form may take input now (false while a modal run of another form lasts).
  bool AcceptsInput(const TForm* form) const;
  // The pointer moved to `control` (null: to no control), at `at` in the client coordinates of
  // the control's form.
  void MouseOver(TControl* control, gfx::TPoint at);
  // A control is going away: forget it as the hint control.
  void ControlRemoved(TControl* control);
  // A key went down: a typed character that follows a key used as a dialog key is dropped.
  void SetSwallowChar(bool on) { SwallowChar_ = on; }
  bool TakeSwallowChar() { bool s = SwallowChar_; SwallowChar_ = false; return s; }
  // A timer of a form's window fired.
  void TimerFired(std::uint32_t id);
  // Every form the application owns, oldest first.
  std::vector<TForm*> Forms() const;

 private:
  void Dispatch(const display::TEvent& e);
  TForm* FormOfWindow(display::TWindowId w) const;
  void CloseOwnedDisplay();

  const TServices& Services_;
  std::vector<std::span<const win::TResource>> Resources_;
  gfx::TBitmap Icon_;
  bool ShowHint_ = true;
  std::uint32_t HintPause_ = 500, HintHidePause_ = 2500;
  display::IDisplay* Display_ = nullptr;
  display::IDisplay* Supplied_ = nullptr;
  std::unique_ptr<display::IDisplay> Owned_;
  bool Terminated_ = false;
  std::vector<TForm*> ModalStack_;
  std::vector<TForm*> PreviouslyActive_;
  TForm* ActiveForm_ = nullptr;
  std::unique_ptr<THintWindow> HintWindow_;
  TControl* HintControl_ = nullptr;
  gfx::TPoint HintPoint_;  // the pointer, in its form's client coordinates
  display::TWindowId TimerWindow_ = 0;
  bool SwallowChar_ = false;
};

// The one application object, or null.
extern TApplication* Application;

}  // namespace vespra::vcl
