#pragma once
// The about dialog as a component: a form holds it like any other component and its stored
// layout may set the four product lines by name (ProductName, Version, Copyright, Comments).
// Execute builds a fresh about form, fills it with those lines and a summary of the running
// machine, and runs it modally.
//
// Stored layouts name the class by the edition's name (TAboutUsBoxDlg or TAboutBoxDlg); call
// RegisterAboutClasses() once before reading a layout that holds one.
#include <string>
#include <string_view>

#include "platform/vcl/TComponent.h"

namespace vespra::about {

class TAboutDialog : public vcl::TComponent {
 public:
  // Starts with empty lines, except Copyright "Copyright ©".
  explicit TAboutDialog(vcl::TComponent* AOwner);
  std::string_view ClassName() const override;

  // Code page 1252 texts of at most 255 characters; a longer one is cut. Setting one changes
  // nothing else: the form exists only inside Execute.
  const std::string& ProductName() const { return ProductName_; }
  void SetProductName(std::string_view text);
  const std::string& Version() const { return Version_; }
  void SetVersion(std::string_view text);
  const std::string& Copyright() const { return Copyright_; }
  void SetCopyright(std::string_view text);
  const std::string& Comments() const { return Comments_; }
  void SetComments(std::string_view text);

  // Shows the about form modally, owned by the application object, and returns once its run has
  // ended: true when the OK button (or Enter) ended it, false for any other end (the system
  // menu's Close, Alt+F4, the display going away). The form is destroyed when the run ends. The
  // machine it describes is the application's (Services().Machine), asked afresh on every run.
  // Failures of the class library (no display, say) pass on to the caller.
  bool Execute();

  static const vcl::TPropertyTable& PropertyTable();
  const vcl::TPropertyTable& Properties() const override { return PropertyTable(); }

 private:
  std::string ProductName_, Version_, Copyright_, Comments_;
};

// Registers the about component and the about form under the edition's class names. Idempotent.
void RegisterAboutClasses();

}  // namespace vespra::about
