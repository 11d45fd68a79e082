/*
 * Keeps four product lines between runs and, on each run, copies them with a newly read machine
 * summary into the labels of a form that lives only for that run. The current edition supplies the
 * class names, the caption prefix and the wording, and is looked up at each use instead of being
 * stored. Values from a stored layout go through the same setters that code calls, so both are cut
 * alike.
 */
#include "about/TAboutDialog.h"

#include "about/SystemSummary.h"
#include "about/TAboutForm.h"
#include "editions/Edition.h"
#include "platform/vcl/ClassRegistry.h"
#include "platform/vcl/Errors.h"
#include "platform/vcl/LayoutReader.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TScopedForm.h"
#include "platform/win/ShortString.h"

namespace vespra::about {

namespace {

void Assign(std::string& field, std::string_view text) { field = win::ToShortString(text); }

}  // namespace

TAboutDialog::TAboutDialog(vcl::TComponent* AOwner)
    : TComponent(AOwner), Copyright_("Copyright \xA9") {}

std::string_view TAboutDialog::ClassName() const {
  return editions::CurrentEdition().AboutComponentClass;
}

void TAboutDialog::SetProductName(std::string_view text) { Assign(ProductName_, text); }
void TAboutDialog::SetVersion(std::string_view text) { Assign(Version_, text); }
void TAboutDialog::SetCopyright(std::string_view text) { Assign(Copyright_, text); }
void TAboutDialog::SetComments(std::string_view text) { Assign(Comments_, text); }

bool TAboutDialog::Execute() {
  const editions::TEdition& edition = editions::CurrentEdition();
  vcl::TApplication* application = vcl::Application;
  // Checked before anything else is built, because the form, the machine and the icon below all
  // come from the application object.
  if (!application) throw vcl::EInvalidOperation("There is no application object");
  // A new form every run, gone when the run ends: nothing reads it afterwards, and a host that
  // opens the dialog many times should not collect hidden forms.
  vcl::TScopedForm<TAboutForm> form(*application);

  form->ProductName->SetCaption(ProductName_);
  form->Version->SetCaption(Version_);
  form->Copyright->SetCaption(Copyright_);
  form->Comments->SetCaption(Comments_);
  // The cut applies to prefix and name together: a 10-character prefix before a 250-character name
  // makes 260, so the name loses its last 5 characters here while its label keeps them all.
  form->SetCaption(AboutCaption(edition.AboutCaptionPrefix, ProductName_));

  const TSystemSummary summary = ReadSystemSummary(application->Services().Machine, edition);
  form->WinVersion->SetCaption(summary.WinVersion);
  form->DosVersion->SetCaption(summary.DosVersion);
  form->Coprocessor->SetCaption(summary.Coprocessor);
  form->CPU->SetCaption(summary.CPU);
  form->FreeMemory->SetCaption(summary.FreeMemory);
  form->FreeResources->SetCaption(summary.FreeResources);
  form->FreeDisk->SetCaption(summary.FreeDisk);

  form->ProgramIcon->SetPicture(application->Icon());

  // The comparison is finished before the form leaves scope, so the result does not depend on the
  // destroyed form.
  return form->ShowModal() == vcl::mrOk;
}

const vcl::TPropertyTable& TAboutDialog::PropertyTable() {
  using vcl::TLayoutReader;
  using vcl::TLayoutValue;
  // Built on the first call and shared by all dialogs, so the handlers work on the dialog passed
  // to them and capture nothing. The link to the parent's table keeps the inherited properties
  // within reach.
  static const vcl::TPropertyTable table(
      &TComponent::PropertyTable(),
      {
          vcl::Property<TAboutDialog>("ProductName",
                                      [](TAboutDialog& d, const TLayoutValue& v, TLayoutReader&) {
                                        d.SetProductName(v.AsString());
                                      }),
          vcl::Property<TAboutDialog>("Version",
                                      [](TAboutDialog& d, const TLayoutValue& v, TLayoutReader&) {
                                        d.SetVersion(v.AsString());
                                      }),
          vcl::Property<TAboutDialog>("Copyright",
                                      [](TAboutDialog& d, const TLayoutValue& v, TLayoutReader&) {
                                        d.SetCopyright(v.AsString());
                                      }),
          vcl::Property<TAboutDialog>("Comments",
                                      [](TAboutDialog& d, const TLayoutValue& v, TLayoutReader&) {
                                        d.SetComments(v.AsString());
                                      }),
      });
  return table;
}

// Uses the same edition fields that ClassName returns for each class, so the registered name and
// the name a live object reports agree.
void RegisterAboutClasses() {
  const editions::TEdition& edition = editions::CurrentEdition();
  vcl::RegisterComponentClass<TAboutDialog>(edition.AboutComponentClass);
  vcl::RegisterComponentClass<TAboutForm>(edition.AboutFormClass);
}

}  // namespace vespra::about
