#pragma once
// A form: a top-level dialog window of the display, built from a stored layout, that routes the
// keyboard and the mouse to its controls and can run modally.
//
// A form class publishes its fields and handlers (Published.h) and builds itself at the end of
// its constructor:
//
//   class TForm1 : public vcl::TForm {
//    public:
//     explicit TForm1(vcl::TComponent* owner) : TForm(owner) { Build("TFORM1"); }
//     std::string_view ClassName() const override { return "TForm1"; }
//     const vcl::TPublishedTable& Published() const override;
//     vcl::TEdit* Edit1 = nullptr;
//     void FormCreate(vcl::TObject* Sender);
//   };
//
// Keyboard routing (one key down or typed character, for the active form):
//   1. Alt+F4 closes the form.
//   2. KeyPreview: the form's OnKeyDown / OnKeyPress sees the key first; a key it clears ends here.
//   3. Tab / Shift+Tab move the focus through the tab order (wrapping).
//   4. The focused control's KeyDown / KeyPress.
//   5. Enter presses the focused button, else the default button (if any, showing and enabled);
//      Escape presses the cancel button. A key used so sends no typed character on.
//   6. Alt+letter presses the control whose caption has that accelerator, anywhere on the form;
//      the plain letter does the same while the focused control takes no typed characters.
// A mouse press gives the focus to the focusable control under it, then goes to it; the control
// keeps the mouse until the button is released.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/Display.h"
#include "platform/gfx/Framebuffer.h"
#include "platform/vcl/Published.h"
#include "platform/vcl/TControl.h"

namespace vespra::vcl {

class TButton;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon : unsigned { biSystemMenu = 1u << 0, biMinimize = 1u << 1, biMaximize = 1u << 2 };
using TBorderIcons = unsigned;
// poDesigned: Left and Top as stored; poScreenCenter: centred on the screen when shown.
enum TPosition { poDesigned, poScreenCenter };

class TForm : public TControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;
  std::string_view ClassName() const override { return "TForm"; }
  TForm* ParentForm() const override { return const_cast<TForm*>(this); }

  // Reads the stored layout `layoutName` (a resource of the application), then runs OnCreate.
  // Throws EReadError when the layout is missing or cannot be read.
  void Build(std::string_view layoutName);
  // The same from layout text (tests, tools).
  void BuildFromText(std::string_view layoutText);
  // The fields and handlers the layout may bind; none by default.
  virtual const TPublishedTable& Published() const;

  // The client area is the whole form: frames belong to the window manager, so Width and Height
  // are the client size as well. Left and Top are the place of the whole window, its frame's
  // top-left corner, on the screen. All in layout units, as the layout stores them.
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientWidth(int v) { SetWidth(v); }
  void SetClientHeight(int v) { SetHeight(v); }

  TFormBorderStyle BorderStyle() const { return BorderStyle_; }
  void SetBorderStyle(TFormBorderStyle s) { BorderStyle_ = s; }
  TBorderIcons BorderIcons() const { return BorderIcons_; }
  void SetBorderIcons(TBorderIcons icons) { BorderIcons_ = icons; }
  TPosition Position() const { return Position_; }
  void SetPosition(TPosition p) { Position_ = p; }
  bool KeyPreview() const { return KeyPreview_; }
  void SetKeyPreview(bool v) { KeyPreview_ = v; }

  TModalResult ModalResult() const { return ModalResult_; }
  void SetModalResult(TModalResult r) { ModalResult_ = r; }

  // The control with the focus (or that gets it when the form is shown), or null.
  TControl* ActiveControl() const { return ActiveControl_; }
  // Moves the focus: the old control's OnExit runs first, then the new one's OnEnter. When OnExit
  // fails, the focus stays on the old control and the failure goes on. A control that cannot take
  // the focus throws EInvalidOperation.
  void SetActiveControl(TControl* control, TFocusCause cause = TFocusCause::Code);
  // Moves the focus to the next (or previous) control of the tab order after `from`.
  void SelectNext(TControl* from, bool forward);
  // The focusable controls in tab order, depth first.
  std::vector<TControl*> TabOrderList() const;
  // The button that Enter presses when no button has the focus, and the one Escape presses.
  TButton* DefaultButton() const;
  TButton* CancelButton() const;

  // Shows the form and runs it modally: one event is handled completely, then the modal result
  // is looked at; a non-zero result calls OnClose (action caHide; caNone keeps the form open and
  // clears the result), hides the form and returns the result. Other forms take no input during
  // the run, and the form that was active is active again after it. When the display answers
  // Quit (its input ran out, or the server went away) the run ends at once without OnClose and
  // returns mrNone, Application->Terminated() is true, and every enclosing run ends the same way.
  // Throws EDisplayError when no display can be opened, EInvalidOperation when already showing.
  TModalResult ShowModal();
  bool Modal() const { return Modal_; }
  void Show();
  void Hide();
  // During a modal run only records mrCancel (the run then closes the form); otherwise calls
  // OnClose and hides the form unless the action is caNone.
  void Close();
  // Whether the form is the active window of the application.
  bool Active() const;

  TNotifyEvent OnCreate, OnShow, OnHide, OnActivate, OnDeactivate;
  TCloseEvent OnClose;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable& Properties() const override { return PropertyTable(); }

  // --- the window, for the application object and tests ----------------------------------------
  display::TWindowId WindowId() const { return Window_; }
  // Paints the form and its controls into `target`, sized to the client area at the
  // application's scale.
  void PaintTo(gfx::TFramebuffer& target);
  // Where the window goes on a display of that scale (display::TWindowSpec::Bounds).
  gfx::TRect WindowBounds(gfx::TScale scale) const;
  // Paints and presents when something was invalidated since the last time.
  void PaintIfDirty();
  void MarkDirty() { Dirty_ = true; }
  // Drops the window (the display is going away); it is made again when the form next shows.
  void ForgetWindow();
  // Handles one display event addressed to this form's window.
  void HandleEvent(const display::TEvent& e);
  // The control that holds the mouse between a press and its release.
  TControl* MouseCapture() const { return Capture_; }
  // The control list changed: forget a control that is going away.
  void ControlRemoved(TControl* control);
  TFocusCause LastFocusCause() const { return FocusCause_; }

  void Paint(gfx::TPainter& painter) override;
  void SetVisible(bool v) override;
  void SetBounds(int left, int top, int width, int height) override;
  void CaptionChanged() override;
  void Loaded() override;

 protected:
  // The close itself: OnClose with caHide, then hides unless caNone. True when it closed.
  bool DoClose();

 private:
  void EnsureWindow();
  void SetVisibleFlagHidden();
  void HandleKeyDown(std::uint16_t key, TShiftState shift);
  void HandleKeyUp(std::uint16_t key, TShiftState shift);
  void HandleChar(char ch, TShiftState shift);
  void HandleMouse(const display::TEvent& e);
  bool TryAccelerator(char ch);
  bool DialogKey(std::uint16_t key, TShiftState shift);
  void FocusFirst(TFocusCause cause);

  TFormBorderStyle BorderStyle_ = bsSizeable;
  TBorderIcons BorderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TPosition Position_ = poDesigned;
  bool KeyPreview_ = false;
  TModalResult ModalResult_ = mrNone;
  bool Modal_ = false;
  TControl* ActiveControl_ = nullptr;
  TControl* Capture_ = nullptr;
  TFocusCause FocusCause_ = TFocusCause::Code;
  display::TWindowId Window_ = 0;
  gfx::TFramebuffer Picture_;
  bool Dirty_ = true;
};

}  // namespace vespra::vcl
