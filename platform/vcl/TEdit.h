#pragma once
// A single-line edit box: a caret, a selection (mouse drag, Shift with arrows, Home, End or a
// click), typing that replaces the selection, BackSpace, Delete, Home, End, Left, Right (with
// Ctrl: by words), and cut, copy and paste through the display's clipboard (Ctrl+X/C/V,
// Shift+Delete, Ctrl+Insert, Shift+Insert; Ctrl+A selects all). Of the control characters only
// BackSpace's (8, which Ctrl+H types too) edits; no other is ever put in the text. The whole text
// is selected when the focus arrives other than by the mouse. Text is code page 1252, at most MaxLength characters (255): typing or
// pasting past it inserts only what fits; pasted text stops at its first line break and drops
// other control characters.
#include <string>

#include "platform/vcl/TControl.h"
#include "platform/win/ShortString.h"

namespace vespra::vcl {

class TEdit : public TControl {
 public:
  explicit TEdit(TComponent* AOwner);  // 121 x 25, TabStop, white, clWindowText
  std::string_view ClassName() const override { return "TEdit"; }

  const std::string& Text() const { return Text_; }
  // Replaces the text (cut to MaxLength), puts the caret at its start; fires OnChange when it
  // differs.
  void SetText(std::string_view text);
  int MaxLength() const { return MaxLength_; }
  void SetMaxLength(int n);  // 1 to 255; 0 means 255

  // The selection: SelStart is where it begins, SelLength how long it is; the caret stands at
  // one end of it.
  int SelStart() const;
  int SelLength() const;
  std::string SelText() const;
  void SetSelStart(int pos);  // caret there, nothing selected
  void SetSelLength(int n);   // from SelStart, clamped
  void SelectAll();
  int CaretPos() const { return Caret_; }

  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  // Replaces the selection with `text` (cut to what fits); fires OnChange when it changed.
  void ReplaceSelection(std::string_view text);

  TNotifyEvent OnChange;

  bool Focusable() const override { return true; }
  bool WantsChars() const override { return true; }

  static const TPropertyTable& PropertyTable();
  const TPropertyTable& Properties() const override { return PropertyTable(); }

  void Paint(gfx::TPainter& painter) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;
  void KeyDown(std::uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void DoEnter(TFocusCause cause) override;
  void CancelMode() override { Dragging_ = false; }

 private:
  void MoveCaret(int pos, bool extend);
  int WordStartBefore(int pos) const;  // Ctrl+Left: the start of this or the previous word
  int WordStartAfter(int pos) const;   // Ctrl+Right: the start of the next word
  int PositionAt(int x) const;      // the caret position nearest to client x
  int TextX(int pos) const;         // client x of a caret position (with the scroll)
  void ScrollToCaret();
  void Changed();

  std::string Text_;
  int MaxLength_ = int(win::kShortStringLength);
  int Caret_ = 0, Anchor_ = 0;  // selection is [min, max) of the two
  int Scroll_ = 0;              // pixels of text scrolled off to the left
  bool Dragging_ = false;
};

}  // namespace vespra::vcl
