#pragma once
// The message box of the application object: a modal form made in code with an optional icon,
// the message (word-wrapped, at most 3/4 of the screen wide, never cut: a failure's message of
// 255 characters keeps its full stop) and an OK button that is both the default and the cancel
// button.
#include <string>
#include <string_view>

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"

namespace vespra::vcl {

class TButton;

class TMessageForm : public TForm {
 public:
  TMessageForm(TComponent* AOwner, std::string_view text, std::string_view caption, TMessageIcon icon);
  std::string_view ClassName() const override { return "TMessageForm"; }

  TButton* OkButton = nullptr;
  TMessageIcon Icon() const { return Icon_; }
  const std::string& Text() const { return Text_; }

  void Paint(gfx::TPainter& painter) override;

 private:
  TMessageIcon Icon_;
  std::string Text_;
  gfx::TRect TextRect_;
};

}  // namespace vespra::vcl
