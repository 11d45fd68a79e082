/*
 * Builds a form from the layout that the current edition names, and offers a table that ties
 * component names to the pointers of the class. Code that fills the form relies on those pointers
 * being set once the constructor returns.
 */
#include "about/TAboutForm.h"

#include "editions/Edition.h"

namespace vespra::about {

TAboutForm::TAboutForm(vcl::TComponent* AOwner) : TForm(AOwner) {
  // Called from this body because the null initialisers of the pointers have run by now; done in
  // the base constructor, any pointer set would be wiped again. Virtual calls also reach this
  // class's overrides by this point.
  Build(editions::CurrentEdition().AboutFormLayout);
}

std::string_view TAboutForm::ClassName() const {
  return editions::CurrentEdition().AboutFormClass;
}

const vcl::TPublishedTable& TAboutForm::Published() const {
  using P = vcl::TPublish<TAboutForm>;
  // Holds member pointers, not addresses, so one table serves every form. A renamed component
  // needs its string changed here too.
  static const vcl::TPublishedTable table = P::Table({
      P::Field("Panel1", &TAboutForm::Panel1),
      P::Field("ProgramIcon", &TAboutForm::ProgramIcon),
      P::Field("ProductName", &TAboutForm::ProductName),
      P::Field("Version", &TAboutForm::Version),
      P::Field("Copyright", &TAboutForm::Copyright),
      P::Field("Comments", &TAboutForm::Comments),
      P::Field("Label1", &TAboutForm::Label1),
      P::Field("Label2", &TAboutForm::Label2),
      P::Field("WinVersion", &TAboutForm::WinVersion),
      P::Field("DosVersion", &TAboutForm::DosVersion),
      P::Field("Label3", &TAboutForm::Label3),
      P::Field("Coprocessor", &TAboutForm::Coprocessor),
      P::Field("Label4", &TAboutForm::Label4),
      P::Field("CPU", &TAboutForm::CPU),
      P::Field("Label5", &TAboutForm::Label5),
      P::Field("FreeMemory", &TAboutForm::FreeMemory),
      P::Field("Label6", &TAboutForm::Label6),
      P::Field("FreeResources", &TAboutForm::FreeResources),
      P::Field("Label9", &TAboutForm::Label9),
      P::Field("FreeDisk", &TAboutForm::FreeDisk),
      P::Field("Panel2", &TAboutForm::Panel2),
      P::Field("BitBtn1", &TAboutForm::BitBtn1),
  });
  return table;
}

}  // namespace vespra::about
