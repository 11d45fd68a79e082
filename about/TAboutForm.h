#pragma once
// The about form: the product panel, the rows of the system summary and the OK button, built
// from the edition's stored layout (TABOUTUSBOX or TABOUTBOX). It binds no handlers; the about
// component fills it and runs it.
#include <string_view>

#include "platform/vcl/TBitBtn.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPanel.h"

namespace vespra::about {

class TAboutForm : public vcl::TForm {
 public:
  // Builds the form from the edition's layout among the application's resources; EReadError
  // when it is missing or unreadable.
  explicit TAboutForm(vcl::TComponent* AOwner);
  std::string_view ClassName() const override;
  const vcl::TPublishedTable& Published() const override;

  vcl::TPanel* Panel1 = nullptr;
  vcl::TImage* ProgramIcon = nullptr;
  vcl::TLabel* ProductName = nullptr;
  vcl::TLabel* Version = nullptr;
  vcl::TLabel* Copyright = nullptr;
  vcl::TLabel* Comments = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TLabel* WinVersion = nullptr;
  vcl::TLabel* DosVersion = nullptr;
  vcl::TLabel* Label3 = nullptr;
  vcl::TLabel* Coprocessor = nullptr;
  vcl::TLabel* Label4 = nullptr;
  vcl::TLabel* CPU = nullptr;
  vcl::TLabel* Label5 = nullptr;
  vcl::TLabel* FreeMemory = nullptr;
  vcl::TLabel* Label6 = nullptr;
  vcl::TLabel* FreeResources = nullptr;
  vcl::TLabel* Label9 = nullptr;
  vcl::TLabel* FreeDisk = nullptr;
  vcl::TPanel* Panel2 = nullptr;
  vcl::TBitBtn* BitBtn1 = nullptr;
};

}  // namespace vespra::about
