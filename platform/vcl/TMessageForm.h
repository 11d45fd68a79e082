#pragma once
// The message box of the application object: a modal form made in code with an optional icon,
// the message (a label, word-wrapped, at most 3/4 of the screen wide; like every caption at most
// 255 characters) and an OK button that is both the default and the cancel button.
#include <string>
#include <string_view>

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"

namespace vespra::vcl {

class TButton;
class TLabel;

class TMessageForm : public TForm {
 public:
  TMessageForm(TComponent* AOwner, std::string_view text, std::string_view caption, TMessageIcon icon);
  std::string_view ClassName() const override { return "TMessageForm"; }

  TLabel* Message = nullptr;
  TButton* OkButton = nullptr;
  TMessageIcon Icon() const { return Icon_; }
  // The text shown (the message label's caption).
  const std::string& Text() const;

  void Paint(gfx::TPainter& painter) override;

 private:
  TMessageIcon Icon_;
};

}  // namespace vespra::vcl
