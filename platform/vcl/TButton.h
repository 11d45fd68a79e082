#pragma once
// A push button. A click (mouse release inside it, Space or Enter while it has the focus, its
// accelerator, Enter as the default button, Escape as the cancel button, or Click() from code)
// sets the form's modal result to the button's own, when it has one, and fires OnClick.
#include "platform/vcl/TControl.h"

namespace vespra::vcl {

class TButton : public TControl {
 public:
  explicit TButton(TComponent* AOwner);  // 75 x 25, TabStop
  std::string_view ClassName() const override { return "TButton"; }

  bool Default() const { return Default_; }
  void SetDefault(bool v);
  bool Cancel() const { return Cancel_; }
  void SetCancel(bool v) { Cancel_ = v; }
  TModalResult ModalResult() const { return ModalResult_; }
  void SetModalResult(TModalResult r) { ModalResult_ = r; }
  // Drawn pushed in: the mouse holds it, or Space is down on it.
  bool Down() const { return Down_; }

  void Click() override;
  bool Accelerator(char key) override;
  bool Focusable() const override { return true; }

  static const TPropertyTable& PropertyTable();
  const TPropertyTable& Properties() const override { return PropertyTable(); }

  void Paint(gfx::TPainter& painter) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(std::uint16_t& key, TShiftState shift) override;
  void KeyUp(std::uint16_t& key, TShiftState shift) override;
  void DoExit() override;
  void CancelMode() override;

 protected:
  // Draws the face: frame, then the content (caption; TBitBtn adds its picture).
  virtual void PaintContent(gfx::TPainter& painter, const gfx::TRect& face, bool down);
  // Whether the button is drawn as the one Enter presses now (the default mark).
  bool ShowsDefault() const;

 private:
  bool Default_ = false, Cancel_ = false;
  TModalResult ModalResult_ = mrNone;
  bool Down_ = false;        // drawn pushed
  bool MouseHeld_ = false;   // the left button went down on it
  bool SpaceHeld_ = false;
};

}  // namespace vespra::vcl
