#pragma once
// The date-picker dialog: the month grid, the date box that holds the grid's date as text, the
// step buttons, Today, Close and About. It reads the call's values from the PickRequest it is
// given while it is built and writes the date box's text into the caller's buffer when it closes;
// its date settings and clock are the application's services.
#include <string>

#include "about/TAboutDialog.h"
#include "picker/PickRequest.h"
#include "platform/vcl/TBitBtn.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCalendar.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TServices.h"

namespace vespra::picker {

class TForm1 : public vcl::TForm {
 public:
  // Builds the dialog from the stored layout TFORM1 among the application's resources; its
  // creation handler has run when the constructor returns. `request` (not owned) is the call's,
  // read until the dialog is gone. EReadError when the layout is missing or cannot be read.
  TForm1(vcl::TComponent* AOwner, const TPickRequest& request);
  std::string_view ClassName() const override { return "TForm1"; }
  const vcl::TPublishedTable& Published() const override;

  vcl::TCalendar* Calendar1 = nullptr;
  vcl::TButton* btnAbout = nullptr;
  vcl::TBitBtn* btnClose = nullptr;
  vcl::TButton* btnToday = nullptr;
  vcl::TEdit* Edit1 = nullptr;
  vcl::TBitBtn* btnMonthNext = nullptr;
  vcl::TBitBtn* btnYearNext = nullptr;
  vcl::TBitBtn* btnMonthPrev = nullptr;
  vcl::TBitBtn* btnYearPrev = nullptr;
  // AboutUsBoxDlg1 or AboutBoxDlg1: the field takes the edition's name for it.
  about::TAboutDialog* AboutBox = nullptr;

  void FormCreate(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void FormKeyPress(vcl::TObject* Sender, char& Key);
  void btnAboutClick(vcl::TObject* Sender);
  void btnTodayClick(vcl::TObject* Sender);
  void Calendar1Change(vcl::TObject* Sender);
  void Calendar1Click(vcl::TObject* Sender);
  void btnMonthNextClick(vcl::TObject* Sender);
  void btnMonthPrevClick(vcl::TObject* Sender);
  void btnYearNextClick(vcl::TObject* Sender);
  void btnYearPrevClick(vcl::TObject* Sender);
  void Edit1Exit(vcl::TObject* Sender);
  void Edit1KeyPress(vcl::TObject* Sender, char& Key);

  // Whether the close handler has written the caller's buffer.
  bool BufferWritten() const { return BufferWritten_; }

  // The comment line of the about dialog for a call: "Init = (<text>, <week start>, True)" or
  // "..., False)", cut to 255 characters.
  static std::string CommentLine(std::string_view dateText, std::uint16_t weekStart,
                                 bool autoClose);

 private:
  const TPickRequest& Request_;
  const vcl::TServices& Services_;
  bool BufferWritten_ = false;
};

// The caller's text: up to its NUL, at most its first 255 characters; empty for null.
std::string ReadCallerText(const char* text);

}  // namespace vespra::picker
