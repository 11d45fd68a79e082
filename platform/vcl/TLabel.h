#pragma once
// A text on a form. "&" underlines the next character and "&&" draws one "&" (ShowAccelChar).
// AutoSize (default true) sizes the label to its text when the caption or font changes and once
// its layout has been read; with WordWrap it keeps its width and takes the wrapped height.
// A label takes no focus; its accelerator focuses its FocusControl.
#include "platform/vcl/TControl.h"

namespace vespra::vcl {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* AOwner);
  std::string_view ClassName() const override { return "TLabel"; }

  TAlignment Alignment() const { return Alignment_; }
  void SetAlignment(TAlignment a) { Alignment_ = a; Invalidate(); }
  bool AutoSize() const { return AutoSize_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return WordWrap_; }
  void SetWordWrap(bool v);
  bool ShowAccelChar() const { return ShowAccelChar_; }
  void SetShowAccelChar(bool v) { ShowAccelChar_ = v; Invalidate(); }
  bool Transparent() const { return Transparent_; }
  void SetTransparent(bool v) { Transparent_ = v; Invalidate(); }
  TControl* FocusControl() const { return FocusControl_; }
  void SetFocusControl(TControl* c) { FocusControl_ = c; }

  bool Accelerator(char key) override;
  void Loaded() override;
  void CaptionChanged() override;
  void FontChanged() override;
  void Paint(gfx::TPainter& painter) override;

  static const TPropertyTable& PropertyTable();
  const TPropertyTable& Properties() const override { return PropertyTable(); }

 private:
  void AdjustBounds();
  unsigned TextFlags() const;
  TAlignment Alignment_ = taLeftJustify;
  bool AutoSize_ = true, WordWrap_ = false, ShowAccelChar_ = true, Transparent_ = false;
  TControl* FocusControl_ = nullptr;
};

}  // namespace vespra::vcl
