/*
 * Gives tests a form whose controls and handlers are bound by name from a stored layout. Building
 * looks each name up in the table from Published and fills the control pointers; later events call
 * the handlers, most of which add a line to Log, so a test can check what happened and in which
 * order. FormCreate uses Edit1, so it must not run before that control has been read.
 */
#pragma once
// The test form: built from TestForm.layout, its handlers write what they see into Log.
#include <string>
#include <vector>

#include "platform/vcl/Published.h"
#include "platform/vcl/TBitBtn.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPanel.h"

namespace vespra::test {

class TTestForm : public vcl::TForm {
 public:
  // Build may be called here because the base and all member initialisers are done: virtual calls
  // already reach this class's table, and the null initialisers cannot wipe out the pointers that
  // Build stores.
  explicit TTestForm(vcl::TComponent* owner) : TForm(owner) { Build("TTESTFORM"); }
  // An unbuilt form of the class, for reading other layouts into.
  struct TUnbuilt {};
  // The empty tag only selects this overload. The control pointers stay null until a layout is
  // read into the form.
  TTestForm(vcl::TComponent* owner, TUnbuilt) : TForm(owner) {}
  std::string_view ClassName() const override { return "TTestForm"; }
  const vcl::TPublishedTable& Published() const override {
    using P = vcl::TPublish<TTestForm>;
    // The compiler checks the member pointers but not the strings, so renaming a control or
    // handler means changing its string and the layout too.
    static const vcl::TPublishedTable table = P::Table({
        P::Field("Label1", &TTestForm::Label1),       P::Field("Edit1", &TTestForm::Edit1),
        P::Field("Image1", &TTestForm::Image1),       P::Field("btnOne", &TTestForm::btnOne),
        P::Field("btnApply", &TTestForm::btnApply),   P::Field("btnCancel", &TTestForm::btnCancel),
        P::Field("Panel1", &TTestForm::Panel1),       P::Field("btnStep", &TTestForm::btnStep),
        P::Field("btnClose", &TTestForm::btnClose),
        P::Method("FormCreate", &TTestForm::FormCreate),
        P::Method("FormClose", &TTestForm::FormClose),
        P::Method("FormKeyPress", &TTestForm::FormKeyPress),
        P::Method("Edit1KeyPress", &TTestForm::Edit1KeyPress),
        P::Method("Edit1Exit", &TTestForm::Edit1Exit),
        P::Method("btnOneClick", &TTestForm::btnOneClick),
        P::Method("btnApplyClick", &TTestForm::btnApplyClick),
        P::Method("btnCancelClick", &TTestForm::btnCancelClick),
        P::Method("btnStepClick", &TTestForm::btnStepClick),
    });
    return table;
  }

  // This class never deletes the controls it points to; the reader makes the form their owner.
  vcl::TLabel* Label1 = nullptr;
  vcl::TEdit* Edit1 = nullptr;
  vcl::TImage* Image1 = nullptr;
  vcl::TButton* btnOne = nullptr;
  vcl::TButton* btnApply = nullptr;
  vcl::TButton* btnCancel = nullptr;
  vcl::TPanel* Panel1 = nullptr;
  vcl::TBitBtn* btnStep = nullptr;
  vcl::TBitBtn* btnClose = nullptr;

  std::vector<std::string> Log;
  bool Created = false;

  void FormCreate(vcl::TObject*) {
    Created = true;
    Edit1->SetText("Vespra");
  }
  void FormClose(vcl::TObject*, vcl::TCloseAction&) { Log.push_back("close"); }
  // Logs before it clears, so a plus appears as "form +" while the caller gets 0 back through the
  // reference. Other keys pass unchanged.
  void FormKeyPress(vcl::TObject*, char& Key) {
    Log.push_back(std::string("form ") + KeyName(Key));
    if (Key == '+') Key = 0;
  }
  void Edit1KeyPress(vcl::TObject*, char& Key) { Log.push_back(std::string("edit ") + KeyName(Key)); }
  void Edit1Exit(vcl::TObject*) { Log.push_back("exit edit"); }
  void btnOneClick(vcl::TObject*) { Log.push_back("click One"); }
  void btnApplyClick(vcl::TObject*) { Log.push_back("click Apply"); }
  void btnCancelClick(vcl::TObject*) { Log.push_back("click Cancel"); }
  void btnStepClick(vcl::TObject*) { Log.push_back("click Step"); }

  // Gives control characters and the space a readable name, so 13 is logged as "form Return". A
  // key of 0 yields a string holding one NUL character, not an empty one.
  static std::string KeyName(char key) {
    switch (key) {
      case 13: return "Return";
      case 27: return "Escape";
      case 8: return "BackSpace";
      case ' ': return "space";
      default: return std::string(1, key);
    }
  }
};

}  // namespace vespra::test
