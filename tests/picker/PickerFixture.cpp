/*
 * Drives a date-picker dialog by script on a headless application. Scale and settings belong to
 * the application, so they are chosen before the dialog is built, and the scale first, since a new
 * scale replaces the application and the settings with it. The request points at the fixture's own
 * buffer, where the dialog's answer is read afterwards.
 */
#include "PickerFixture.h"

#include <cstring>

#include "editions/Edition.h"
#include "picker/datetext/DateSettings.h"
#include "picker/datetext/DateText.h"
#include "platform/vcl/TApplication.h"
#include "platform/win/Profile.h"
#include "tests/support/EditionApp.h"

namespace vespra::test {

using namespace datetext;

PickerFixture::PickerFixture()
    : App_(std::make_unique<THeadlessApp>(editions::CurrentEdition().Strings, EditionApplication)) {}

void PickerFixture::UseScale(gfx::TScale scale) {
  // Without this reset the new application would be built while the old one still exists.
  App_.reset();
  App_ = std::make_unique<THeadlessApp>(editions::CurrentEdition().Strings, EditionApplication, nullptr, scale);
}

void PickerFixture::UseSettings(const std::string& intl) {
  const win::TIniProfile profile = win::TIniProfile::FromText("[intl]\n" + intl + "\n");
  App_->Services.DateSettings = LoadDateSettings(profile, App_->Strings);
}

picker::TForm1& PickerFixture::Open(const std::string& text, std::uint16_t weekStart,
                                    std::uint16_t autoClose) {
  std::memset(Buffer_, 0, sizeof Buffer_);
  std::memcpy(Buffer_, text.data(), std::min(text.size(), sizeof Buffer_ - 1));
  Request_ = {Buffer_, weekStart, autoClose};
  Form_ = App_->App->Create<picker::TForm1>(Request_);
  return *Form_;
}

void PickerFixture::DestroyForm() {
  App_->App->DestroyComponent(*Form_);
  Form_ = nullptr;
}

void PickerFixture::Run(const std::string& script) {
  App_->Script(script);
  Form_->ShowModal();
}

std::string PickerFixture::Cell(int column, int row) {
  // Cells are 26 by 14 with a one-pixel line between, inside a calendar at 0, 24 with a 2-pixel
  // edge. Column 4 of row 2 gives "123 63".
  return std::to_string(2 + column * 27 + 13) + " " + std::to_string(24 + 2 + row * 15 + 7);
}

std::string PickerFixture::Centre(const vcl::TControl& control) {
  const gfx::TPoint o = control.FormOrigin();
  return std::to_string(o.X + control.Width() / 2) + " " + std::to_string(o.Y + control.Height() / 2);
}

TGridSpy::TGridSpy(picker::TForm1& form) {
  vcl::TCalendar* grid = form.Calendar1;
  auto date = [grid] {
    return FormatDateLayout("m/d/yyyy", grid->GridDate(), vcl::Application->Services().DateSettings);
  };
  // The handlers found here are kept and called after the event is recorded. The new ones hold
  // this, so the spy must outlive the grid's last event.
  vcl::TNotifyEvent click = grid->OnClick, change = grid->OnChange;
  grid->OnClick = [this, click, date](vcl::TObject* sender) {
    Events.push_back("click " + date());
    if (click) click(sender);
  };
  grid->OnChange = [this, change, date](vcl::TObject* sender) {
    Events.push_back("change " + date());
    if (change) change(sender);
  };
}

}  // namespace vespra::test
