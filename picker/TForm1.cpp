/*
 * Runs the date dialog from the caller's text to the text written back. FormCreate parses the
 * request's text and sets the grid, falling back to today. From then on the grid holds the date:
 * Calendar1Change formats it into Edit1, and Edit1Exit parses Edit1 back into the grid or restores
 * the grid's text. FormClose copies Edit1, not the grid's date, into the caller's buffer, so the
 * box must be settled before the dialog closes.
 */
#include "picker/TForm1.h"

#include <cstring>
#include <optional>

#include "editions/Edition.h"
#include "picker/datetext/DateText.h"
#include "platform/vcl/Errors.h"
#include "platform/vcl/TApplication.h"
#include "platform/win/ShortString.h"

namespace vespra::picker {

using datetext::kMaxDateText;
using datetext::TDateTime;

std::string ReadCallerText(const char* text) {
  if (!text) return {};
  // Never read past the 255th character, even when the caller's text has no NUL there.
  return std::string(text, strnlen(text, kMaxDateText));
}

// A text of 1/2/95 with week start 1 and auto-close on gives "Init = (1/2/95, 1, True)".
std::string TForm1::CommentLine(std::string_view dateText, std::uint16_t weekStart,
                                bool autoClose) {
  return win::ToShortString("Init = (" + std::string(dateText) + ", " + std::to_string(unsigned(weekStart)) +
                            (autoClose ? ", True)" : ", False)"));
}

namespace {

// Called from the constructor's initialiser list, so without an application object the dialog
// fails before any of its layout is read.
const vcl::TServices& ApplicationServices() {
  if (!vcl::Application) throw vcl::EInvalidOperation("There is no application object");
  return vcl::Application->Services();
}

}  // namespace

TForm1::TForm1(vcl::TComponent* AOwner, const TPickRequest& request)
    : TForm(AOwner), Request_(request), Services_(ApplicationServices()) {
  // Registered before Build, so that the classes are known by the time the layout is read.
  about::RegisterAboutClasses();
  Build("TFORM1");
}

const vcl::TPublishedTable& TForm1::Published() const {
  using P = vcl::TPublish<TForm1>;
  // Built once, on first use, so the edition's name for the AboutBox field is fixed from then on.
  static const vcl::TPublishedTable table = P::Table({
      P::Field("Calendar1", &TForm1::Calendar1),
      P::Field("btnAbout", &TForm1::btnAbout),
      P::Field("btnClose", &TForm1::btnClose),
      P::Field("btnToday", &TForm1::btnToday),
      P::Field("Edit1", &TForm1::Edit1),
      P::Field("btnMonthNext", &TForm1::btnMonthNext),
      P::Field("btnYearNext", &TForm1::btnYearNext),
      P::Field("btnMonthPrev", &TForm1::btnMonthPrev),
      P::Field("btnYearPrev", &TForm1::btnYearPrev),
      P::Field(editions::CurrentEdition().AboutComponentName, &TForm1::AboutBox),
      P::Method("FormCreate", &TForm1::FormCreate),
      P::Method("FormClose", &TForm1::FormClose),
      P::Method("FormKeyPress", &TForm1::FormKeyPress),
      P::Method("btnAboutClick", &TForm1::btnAboutClick),
      P::Method("btnTodayClick", &TForm1::btnTodayClick),
      P::Method("Calendar1Change", &TForm1::Calendar1Change),
      P::Method("Calendar1Click", &TForm1::Calendar1Click),
      P::Method("btnMonthNextClick", &TForm1::btnMonthNextClick),
      P::Method("btnMonthPrevClick", &TForm1::btnMonthPrevClick),
      P::Method("btnYearNextClick", &TForm1::btnYearNextClick),
      P::Method("btnYearPrevClick", &TForm1::btnYearPrevClick),
      P::Method("Edit1Exit", &TForm1::Edit1Exit),
      P::Method("Edit1KeyPress", &TForm1::Edit1KeyPress),
  });
  return table;
}

void TForm1::FormCreate(vcl::TObject*) {
  const std::string text = ReadCallerText(Request_.DateText);
  // The comment shows the text as passed, even when it turns out not to be a date. A week start of
  // 257 shows as 257 here, while the grid below gets its low byte, 1.
  if (AboutBox)
    AboutBox->SetComments(CommentLine(text, Request_.WeekStart, Request_.AutoCloseOn()));
  Calendar1->SetStartOfWeek(Request_.FirstWeekday());
  if (text.empty()) {
    btnTodayClick(this);
    return;
  }
  // A text that is not a date is no error for the caller: the dialog opens on today.
  if (const std::optional<TDateTime> start =
          datetext::TryParseDateText(text, Services_.DateSettings, Services_.Clock))
    Calendar1->SetGridDate(*start);
  else
    btnTodayClick(this);
}

void TForm1::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  char* buffer = Request_.DateText;
  // With no buffer nothing is written and BufferWritten() stays false.
  if (!buffer) return;
  // At most 255 characters and the NUL, which just fills the 256 bytes the caller must provide.
  const std::string text = Edit1->Text().substr(0, kMaxDateText);
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  BufferWritten_ = true;
}

void TForm1::FormKeyPress(vcl::TObject*, char& Key) {
  if (Key != '+' && Key != '-') return;
  // One whole day is 1.0 in a TDateTime. The sign is taken from Key here, before Key is cleared.
  const TDateTime next = Calendar1->GridDate() + (Key == '+' ? 1.0 : -1.0);
  // Swallowed before the step, so that a step refused at the end of the calendar still never
  // reaches the date box as a typed character.
  Key = 0;
  Calendar1->SetGridDate(next);
}

void TForm1::btnAboutClick(vcl::TObject*) {
  if (AboutBox) AboutBox->Execute();
}

void TForm1::btnTodayClick(vcl::TObject*) {
  Calendar1->SetGridDate(datetext::TodayDate(Services_.DateSettings, Services_.Clock));
}

void TForm1::Calendar1Change(vcl::TObject*) {
  const std::string text = datetext::FormatDateText(Calendar1->GridDate(), Services_.DateSettings);
  // A text that already matches is left alone, so the box is not set again for the same date.
  if (Edit1->Text() != text) Edit1->SetText(text);
}

void TForm1::Calendar1Click(vcl::TObject*) {
  // Without auto-close a click only picks the day and the dialog stays open.
  if (Request_.AutoCloseOn()) btnClose->Click();
}

void TForm1::btnMonthNextClick(vcl::TObject*) { Calendar1->StepMonth(vcl::sdForward); }
void TForm1::btnMonthPrevClick(vcl::TObject*) { Calendar1->StepMonth(vcl::sdBack); }
void TForm1::btnYearNextClick(vcl::TObject*) { Calendar1->StepYear(vcl::sdForward); }
void TForm1::btnYearPrevClick(vcl::TObject*) { Calendar1->StepYear(vcl::sdBack); }

// Also called directly for Enter. Text beyond 255 characters is ignored when parsing, the same
// limit FormClose applies when writing.
void TForm1::Edit1Exit(vcl::TObject*) {
  const std::string text = Edit1->Text().substr(0, kMaxDateText);
  if (const std::optional<TDateTime> typed =
          datetext::TryParseDateText(text, Services_.DateSettings, Services_.Clock))
    Calendar1->SetGridDate(*typed);
  else
    Calendar1Change(this);  // drops what was typed
}

void TForm1::Edit1KeyPress(vcl::TObject* Sender, char& Key) {
  if (Key != '\r') return;
  // Settles the typed text as leaving the box would, before the click below can close the dialog:
  // FormClose copies whatever Edit1 holds at that moment.
  Edit1Exit(Sender);
  if (Request_.AutoCloseOn()) btnClose->Click();
}

}  // namespace vespra::picker
