/*
 * Implements a single-line edit box on top of TControl's input, focus and painting hooks. The
 * state is the text, a caret, an anchor and a horizontal scroll offset; the selection is whatever
 * lies between anchor and caret. Keys and the mouse move the caret through MoveCaret(), while
 * typing, deleting and pasting go through ReplaceSelection(), which enforces the maximum length.
 * Text changes end in Changed(), which scrolls the caret into view, asks for a repaint and then
 * fires OnChange. Positions count bytes of the text, from 0 to its size.
 */
#include "platform/vcl/TEdit.h"

#include <algorithm>

#include "platform/vcl/LayoutReader.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/Text.h"
#include "platform/win/ShortString.h"

namespace vespra::vcl {

namespace vk = display::vk;

namespace {
// The text area inside the sunken border, with one pixel of room on either side.
constexpr int kInset = 3;
}

TEdit::TEdit(TComponent* AOwner) : TControl(AOwner) {
  // With the inset taken off each side this leaves a text area of 115 by 19.
  SetBounds(0, 0, 121, 25);
  SetTabStop(true);
  SetColor(clWindow);
}

void TEdit::SetText(std::string_view text) {
  std::string cut(text.substr(0, std::size_t(MaxLength_)));
  // Compared after cutting. Setting the text already present leaves caret, selection and scroll
  // alone and fires no OnChange.
  if (cut == Text_) return;
  Text_ = std::move(cut);
  Caret_ = Anchor_ = 0;
  Scroll_ = 0;
  Changed();
}

void TEdit::SetMaxLength(int n) {
  constexpr int kLongest = int(win::kShortStringLength);
  // Zero, a negative number or one above the longest short string all mean the full length, so
  // MaxLength_ stays at least 1.
  MaxLength_ = (n <= 0 || n > kLongest) ? kLongest : n;
  if (int(Text_.size()) > MaxLength_) {
    Text_.resize(std::size_t(MaxLength_));
    // Caret and anchor must not lie beyond the shortened text, since SelText() and the painting
    // cut the text at these positions.
    Caret_ = std::min(Caret_, MaxLength_);
    Anchor_ = std::min(Anchor_, MaxLength_);
    Changed();
  }
}

// The anchor may be on either side of the caret: anchor 7 and caret 3 give a start of 3 and a
// length of 4.
int TEdit::SelStart() const { return std::min(Caret_, Anchor_); }
int TEdit::SelLength() const { return std::abs(Caret_ - Anchor_); }
std::string TEdit::SelText() const { return Text_.substr(std::size_t(SelStart()), std::size_t(SelLength())); }

void TEdit::SetSelStart(int pos) {
  Caret_ = Anchor_ = std::clamp(pos, 0, int(Text_.size()));
  ScrollToCaret();
  Invalidate();
}

// Puts the anchor at the start and the caret at the end, whichever way the selection ran before. A
// negative length counts as 0, and one that is too long stops at the end of the text.
void TEdit::SetSelLength(int n) {
  int start = SelStart();
  Anchor_ = start;
  Caret_ = std::clamp(start + std::max(0, n), 0, int(Text_.size()));
  ScrollToCaret();
  Invalidate();
}

void TEdit::SelectAll() {
  Anchor_ = 0;
  Caret_ = int(Text_.size());
  ScrollToCaret();
  Invalidate();
}

// OnChange comes last, so a handler finds the scroll offset already fitted to the new text.
void TEdit::Changed() {
  ScrollToCaret();
  Invalidate();
  if (OnChange) OnChange(this);
}

void TEdit::ReplaceSelection(std::string_view text) {
  int start = SelStart(), length = SelLength();
  // The selected text makes room for the new: with a maximum of 10, 9 characters present and 3 of
  // them selected, 4 fit. What exceeds that is cut off.
  int room = MaxLength_ - (int(Text_.size()) - length);
  std::string insert(text.substr(0, std::size_t(std::max(0, room))));
  // Nothing to insert and nothing to delete is no change, so OnChange stays silent, as when typing
  // into a full box.
  if (insert.empty() && length == 0) return;
  Text_.replace(std::size_t(start), std::size_t(length), insert);
  Caret_ = Anchor_ = start + int(insert.size());
  Changed();
}

void TEdit::CopyToClipboard() {
  // Without a selection the clipboard keeps what it has.
  if (SelLength() == 0) return;
  if (display::IDisplay* d = Application ? Application->Display() : nullptr) d->SetClipboardText(SelText());
}

void TEdit::CutToClipboard() {
  if (SelLength() == 0) return;
  CopyToClipboard();
  ReplaceSelection("");
}

void TEdit::PasteFromClipboard() {
  display::IDisplay* d = Application ? Application->Display() : nullptr;
  if (!d) return;
  std::optional<std::string> text = d->ClipboardText();
  if (!text) return;
  // One line of it, without control characters: the box holds a single line of plain text.
  std::string clean;
  // "ab", a tab, "c" and a line break followed by more text give "abc". The cast keeps characters
  // above 127, which are negative where char is signed and would fail the comparison with a blank.
  for (char c : *text) {
    if (c == '\r' || c == '\n') break;
    if (static_cast<unsigned char>(c) >= ' ' && c != 127) clean.push_back(c);
  }
  ReplaceSelection(clean);
}

// Clamps the position, so callers may pass one step beyond either end. Without `extend` the anchor
// follows and the selection collapses.
void TEdit::MoveCaret(int pos, bool extend) {
  Caret_ = std::clamp(pos, 0, int(Text_.size()));
  if (!extend) Anchor_ = Caret_;
  ScrollToCaret();
  Invalidate();
}

int TEdit::TextX(int pos) const {
  if (pos <= 0) return 0;
  // Measures the whole run up to the position; caret, selection and mouse hits all use this one
  // measure and so agree with each other.
  return gfx::MeasureText(Font(), std::string_view(Text_).substr(0, std::size_t(pos))).Width;
}

int TEdit::PositionAt(int x) const {
  // Text widths grow with the position, so the nearest caret position is found by halving.
  int target = x - kInset + Scroll_;
  // Finds the last position whose x is not beyond the target. With five characters 10 wide and a
  // target of 27, the bounds go from 0..5 to 0..2 to 2..2.
  int lo = 0, hi = int(Text_.size());
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (TextX(mid + 1) <= target) lo = mid + 1;
    else hi = mid;
  }
  // Takes the next position when that is nearer: at 27, position 3 (x 30) beats position 2 (x 20).
  // A tie stays on the left.
  if (lo < int(Text_.size()) && std::abs(TextX(lo + 1) - target) < std::abs(TextX(lo) - target)) ++lo;
  return lo;
}

void TEdit::ScrollToCaret() {
  int visible = std::max(1, Width() - 2 * kInset);
  int cx = TextX(Caret_);
  // Puts the caret in the last visible column: with 115 visible and the caret at 150, the offset
  // becomes 36 and the caret shows at 114.
  if (cx - Scroll_ > visible - 1) Scroll_ = cx - visible + 1;
  if (cx < Scroll_) Scroll_ = cx;
  int total = TextX(int(Text_.size()));
  // Pulls the text back to the right when it has become shorter, so no empty space stays while
  // text is hidden on the left. A total width of 120 with offset 36 goes to offset 6. The caret
  // stays in view, since it is never beyond the end of the text.
  if (total - Scroll_ < visible - 1) Scroll_ = std::max(0, total - visible + 1);
}

void TEdit::Paint(gfx::TPainter& painter) {
  gfx::TRect r = ClientRect();
  painter.FillRect(r, Color());
  if (Ctl3D())
    painter.SunkenBorder(r);
  else
    painter.FrameRect(r, clBlack);
  gfx::TRect area = r.Inflate(-kInset);
  if (area.Empty()) return;
  TFont font = Font();
  if (!EnabledInTree()) font.Color = clGrayText;
  // Clips without moving the origin, so scrolled text cannot run over the border.
  painter.Push(0, 0, area);
  int x0 = area.Left - Scroll_;
  bool focused = Focused();
  int s = SelStart(), n = SelLength();
  // The selection is kept but not shown while the box lacks the focus.
  if (!focused || n == 0) {
    painter.PaintText({x0, area.Top, x0 + TextX(int(Text_.size())) + 1, area.Bottom}, Text_, font, gfx::tfVCenter);
  } else {
    std::string_view t(Text_);
    // Both edges are measured from the start of the text, so the three pieces meet at the
    // positions the caret uses.
    int xs = x0 + TextX(s), xe = x0 + TextX(s + n);
    painter.PaintText({x0, area.Top, xs, area.Bottom}, t.substr(0, std::size_t(s)), font, gfx::tfVCenter);
    painter.FillRect({xs, area.Top, xe, area.Bottom}, clHighlight);
    TFont selected = font;
    selected.Color = clHighlightText;
    painter.PaintText({xs, area.Top, xe + 1, area.Bottom}, t.substr(std::size_t(s), std::size_t(n)), selected, gfx::tfVCenter);
    painter.PaintText({xe, area.Top, x0 + TextX(int(Text_.size())) + 1, area.Bottom}, t.substr(std::size_t(s + n)), font,
                     gfx::tfVCenter);
  }
  if (focused) {
    // A steady caret: a blinking one would make every picture of the box depend on the time.
    gfx::TFontMetrics m = gfx::MetricsOf(font);
    int height = std::min(area.Height(), m.LineHeight);
    int top = area.Top + (area.Height() - height) / 2;
    int cx = std::min(x0 + TextX(Caret_), area.Right - 1);
    painter.VLine(cx, top, top + height, clBlack);
  }
  painter.Pop();
}

void TEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TControl::MouseDown(button, shift, x, y);
  // A press marked as a double click is left to DblClick(); placing the caret here would collapse
  // the selection of the word.
  if (button != TMouseButton::Left || (shift & ssDouble)) return;
  MoveCaret(PositionAt(x), (shift & ssShift) != 0);
  Dragging_ = true;
}

void TEdit::MouseMove(TShiftState shift, int x, int y) {
  TControl::MouseMove(shift, x, y);
  // The anchor stays where the press put it. Positions outside the box work too, as MoveCaret()
  // clamps them and scrolls.
  if (Dragging_) MoveCaret(PositionAt(x), true);
}

void TEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TControl::MouseUp(button, shift, x, y);
  if (button == TMouseButton::Left) Dragging_ = false;
}

// Starts from the present caret: in "open the door" a caret at 6 selects 5 to 8, "the". Ending the
// drag keeps later mouse moves from changing that selection.
void TEdit::DblClick() {
  TControl::DblClick();
  // The word under the caret, blanks being the separators.
  int a = Caret_, b = Caret_;
  while (a > 0 && Text_[std::size_t(a - 1)] != ' ') --a;
  while (b < int(Text_.size()) && Text_[std::size_t(b)] != ' ') ++b;
  Anchor_ = a;
  Caret_ = b;
  Dragging_ = false;
  ScrollToCaret();
  Invalidate();
}

// Skips blanks first and then the word before them: in "open the door", 9 leads to 5 and 4 leads
// to 0.
int TEdit::WordStartBefore(int pos) const {
  while (pos > 0 && Text_[std::size_t(pos - 1)] == ' ') --pos;
  while (pos > 0 && Text_[std::size_t(pos - 1)] != ' ') --pos;
  return pos;
}

// Skips the rest of the word and then the blanks, so 5 in "open the door" leads to 9.
int TEdit::WordStartAfter(int pos) const {
  int n = int(Text_.size());
  while (pos < n && Text_[std::size_t(pos)] != ' ') ++pos;
  while (pos < n && Text_[std::size_t(pos)] == ' ') ++pos;
  return pos;
}

void TEdit::KeyDown(std::uint16_t& key, TShiftState shift) {
  TControl::KeyDown(key, shift);
  // The base call ran OnKeyDown first; a key of 0 after it is used up. Alt combinations are not
  // handled here and keep their value.
  if (key == 0 || (shift & ssAlt)) return;
  bool extend = (shift & ssShift) != 0, ctrl = (shift & ssCtrl) != 0;
  switch (key) {
    case vk::Left:
      if (ctrl) MoveCaret(WordStartBefore(Caret_), extend);
      else if (!extend && SelLength() > 0) MoveCaret(SelStart(), false);
      else MoveCaret(Caret_ - 1, extend);
      break;
    case vk::Right:
      if (ctrl) MoveCaret(WordStartAfter(Caret_), extend);
      else if (!extend && SelLength() > 0) MoveCaret(SelStart() + SelLength(), false);
      else MoveCaret(Caret_ + 1, extend);
      break;
    case vk::Home: MoveCaret(0, extend); break;
    case vk::End: MoveCaret(int(Text_.size()), extend); break;
    case vk::Delete:
      if (extend) CutToClipboard();
      else if (SelLength() > 0) ReplaceSelection("");
      else if (Caret_ < int(Text_.size())) {
        // Selects the character after the caret, so that the deletion goes through the same path
        // as any other.
        Anchor_ = Caret_ + 1;
        ReplaceSelection("");
      }
      break;
    case vk::Insert:
      if (ctrl) CopyToClipboard();
      else if (extend) PasteFromClipboard();
      else return;
      break;
    default:
      if (!ctrl) return;
      if (key == 'C') CopyToClipboard();
      else if (key == 'X') CutToClipboard();
      else if (key == 'V') PasteFromClipboard();
      else if (key == 'A') SelectAll();
      else return;
  }
  // Marks the key as used. The returns above leave it unchanged for keys the box does nothing
  // with.
  key = 0;
}

void TEdit::KeyPress(char& key) {
  TControl::KeyPress(key);
  // Unsigned, so that characters above 127 are not taken for control characters below.
  unsigned char c = static_cast<unsigned char>(key);
  if (c == 0) return;
  if (c == 8) {
    // Backspace selects the character before the caret and deletes it. At the start of the text
    // there is none, and ReplaceSelection() then does nothing.
    if (SelLength() == 0 && Caret_ > 0) Anchor_ = Caret_ - 1;
    ReplaceSelection("");
    return;
  }
  // Every other control character is no text: Enter, Escape and Tab, and those Ctrl types with a
  // key (Ctrl+C, Ctrl+V and Ctrl+X have done their work as keys already).
  if (c < ' ' || c == 127) return;
  ReplaceSelection(std::string(1, key));
}

void TEdit::DoEnter(TFocusCause cause) {
  // A click places the caret itself; any other arrival of the focus selects the whole text.
  if (cause != TFocusCause::Mouse) SelectAll();
  // Called after selecting, so an OnEnter handler finds the final selection and can change it.
  TControl::DoEnter(cause);
}

const TPropertyTable& TEdit::PropertyTable() {
  using V = const TLayoutValue&;
  using R = TLayoutReader&;
  // Text and MaxLength may come in either order: SetText() cuts to the limit in force, and
  // SetMaxLength() trims a text that is already there. A stored MaxLength of 0 means the full
  // length.
  static const TPropertyTable table(&TControl::PropertyTable(), {
      Property<TEdit>("Text", [](TEdit& e, V v, R) { e.SetText(v.AsString()); }),
      Property<TEdit>("MaxLength", [](TEdit& e, V v, R) { e.SetMaxLength(int(v.AsInteger(0, win::kShortStringLength))); }),
      Property<TEdit>("OnChange", [](TEdit& e, V v, R r) { e.OnChange = r.Handler<TNotifyEvent>(v); }),
  });
  return table;
}

}  // namespace vespra::vcl
