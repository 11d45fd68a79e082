#include "platform/vcl/TMessageForm.h"

#include <algorithm>

#include "platform/vcl/TButton.h"
#include "platform/vcl/TLabel.h"

namespace vespra::vcl {

namespace {
constexpr int kMargin = 12, kIconSize = 32, kButtonWidth = 75, kButtonHeight = 25;
}

TMessageForm::TMessageForm(TComponent* AOwner, std::string_view text, std::string_view caption, TMessageIcon icon)
    : TForm(AOwner), Icon_(icon) {
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetCaption(caption);
  TFont font = DefaultFont();
  font.Bold = true;
  SetFont(font);

  int screenWidth = 1024;
  if (Application && Application->Display())
    screenWidth = Application->Scale().Layout(Application->Display()->ScreenSize()).Width;
  int textLeft = kMargin + (icon == TMessageIcon::None ? 0 : kIconSize + kMargin);
  int maxText = std::max(100, screenWidth * 3 / 4 - textLeft - kMargin);

  Message = Create<TLabel>();
  Message->SetParent(this);
  Message->SetName("Message");
  // A failure's message is shown as it stands: an "&" in it is not an accelerator.
  Message->SetShowAccelChar(false);
  Message->SetAutoSize(false);
  Message->SetWordWrap(true);
  Message->SetCaption(text);
  gfx::TSize measured = gfx::MeasureText(font, Message->Caption(), gfx::tfWordWrap, maxText);
  // A word longer than a line is cut at the box's edge rather than making the box leave the screen.
  measured.Width = std::min(measured.Width, maxText);
  int textHeight = std::max(measured.Height, 1);
  int contentHeight = std::max(icon == TMessageIcon::None ? 0 : kIconSize, textHeight);
  int textTop = kMargin + (contentHeight - textHeight) / 2;
  Message->SetBounds(textLeft, textTop, measured.Width + 1, textHeight);

  int width = std::max(textLeft + measured.Width + kMargin, kButtonWidth + 2 * kMargin);
  width = std::max(width, 160);
  int buttonTop = kMargin + contentHeight + kMargin;
  SetBounds(0, 0, width, buttonTop + kButtonHeight + kMargin);

  OkButton = Create<TButton>();
  OkButton->SetParent(this);
  OkButton->SetName("OkButton");
  OkButton->SetCaption(Application ? Application->LoadStr(61500) : std::string());
  if (OkButton->Caption().empty()) OkButton->SetCaption("OK");
  OkButton->SetBounds((width - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight);
  OkButton->SetDefault(true);
  OkButton->SetCancel(true);
  OkButton->SetModalResult(mrOk);
  SetActiveControl(OkButton);
}

const std::string& TMessageForm::Text() const { return Message->Caption(); }

void TMessageForm::Paint(gfx::TPainter& painter) {
  TForm::Paint(painter);
  if (Icon_ != TMessageIcon::Stop) return;
  // The stop sign: a red disc with a black rim and a white cross.
  const int cx = kMargin + kIconSize / 2, cy = kMargin + kIconSize / 2, r = kIconSize / 2 - 1;
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) {
      // r * r + r rounds the disc's edge instead of leaving single pixels at its four tips.
      int d = x * x + y * y;
      if (d <= r * r + r) painter.SetPixel(cx + x, cy + y, d > (r - 1) * (r - 1) + (r - 1) ? clBlack : clRed);
    }
  for (int i = -7; i <= 7; ++i)
    for (int w = -1; w <= 1; ++w) {
      painter.SetPixel(cx + i + w, cy + i, clWhite);
      painter.SetPixel(cx + i + w, cy - i, clWhite);
    }
}

}  // namespace vespra::vcl
