// Button kinds: the caption rule while a layout is read and outside it, in both editions.
#include <gtest/gtest.h>

#include "platform/vcl/Published.h"
#include "platform/vcl/TBitBtn.h"
#include "platform/vcl/TForm.h"
#include "tests/platform/vcl/Resources.h"
#include "tests/support/HeadlessApp.h"

namespace vespra::test {
namespace {

// The smallest form a layout text can be read into: the caption cases build it from a text naming
// this class and then look at its one button. The later tests use plain forms and set the kind by
// direct calls, so the two ways of setting it can be compared.
class TKindForm : public vcl::TForm {
 public:
  using TForm::TForm;
  std::string_view ClassName() const override { return "TKindForm"; }
  // The table ties the name Btn in a layout to the member, which is how reading the text fills the
  // pointer. It is static, so it is built on the first call and shared by later forms.
  const vcl::TPublishedTable& Published() const override {
    using P = vcl::TPublish<TKindForm>;
    static const vcl::TPublishedTable table = P::Table({P::Field("Btn", &TKindForm::Btn)});
    return table;
  }
  // Null until a layout with an object named Btn has been read.
  vcl::TBitBtn* Btn = nullptr;
};

struct TKindCase {
  // Becomes the test's name suffix, so it must be unique and hold only letters and digits.
  const char* Name;
  bool French;
  const char* Settings;  // lines inside the button's object
  const char* Caption;
};

class KindCaption : public ::testing::TestWithParam<TKindCase> {};

TEST_P(KindCaption, FollowsTheReadingOrder) {
  const TKindCase& c = GetParam();
  THeadlessApp app(c.French ? FrenchPlatformStrings() : UsPlatformStrings());
  auto* form = vcl::Application->Create<TKindForm>();
  // Settings go in unchanged, so their order is the order of reading: a Caption line before Kind
  // is kept, and one after it wins.
  form->BuildFromText(std::string("object KindForm: TKindForm\n  object Btn: TBitBtn\n") + c.Settings +
                      "\n  end\nend\n");
  EXPECT_EQ(form->Btn->Caption(), c.Caption);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KindCaption,
    ::testing::Values(
        TKindCase{"UsStoredCaptionStays", false, "Caption = '&Close'\nKind = bkClose", "&Close"},
        TKindCase{"FrenchStoredCaptionStays", true, "Caption = '&Close'\nKind = bkClose", "&Close"},
        TKindCase{"FrenchKindSuppliesItsCaption", true, "Kind = bkClose", "&Fermer"},
        TKindCase{"UsKindSuppliesItsCaption", false, "Kind = bkClose", "&Close"},
        TKindCase{"CaptionAfterKindWins", true, "Kind = bkClose\nCaption = 'Quit'", "Quit"},
        TKindCase{"OkInBoth", true, "Kind = bkOK", "OK"},
        TKindCase{"OtherCaptionBeforeKindStays", false, "Caption = 'Done'\nKind = bkOK", "Done"}),
    [](const ::testing::TestParamInfo<TKindCase>& info) { return std::string(info.param.Name); });

TEST(BitBtnKind, OutsideReadingTheKindAlwaysReplacesTheCaption) {
  THeadlessApp app(FrenchPlatformStrings());
  vcl::TForm form(nullptr);
  auto* b = form.Create<vcl::TBitBtn>();
  b->SetCaption("Quit");
  // Unlike during reading, a caption set earlier does not survive: "Quit" becomes "&Fermer".
  b->SetKind(vcl::bkClose);
  EXPECT_EQ(b->Caption(), "&Fermer");
  b->SetCaption("Quit");
  b->SetKind(vcl::bkClose);  // the same kind again changes nothing
  EXPECT_EQ(b->Caption(), "Quit");
}

TEST(BitBtnKind, KindsSetPictureDefaultCancelAndResult) {
  THeadlessApp app;
  // Must come before SetKind, which takes the picture from the resources.
  app.App->AddResources(VclTestResources());
  vcl::TForm form(nullptr);
  auto* ok = form.Create<vcl::TBitBtn>();
  ok->SetKind(vcl::bkOK);
  EXPECT_TRUE(ok->Default());
  EXPECT_FALSE(ok->Cancel());
  EXPECT_EQ(ok->ModalResult(), vcl::mrOk);
  // Two images of 18 pixels side by side.
  EXPECT_EQ(ok->Glyph().Width(), 36);
  EXPECT_EQ(ok->NumGlyphs(), 2);
  auto* close = form.Create<vcl::TBitBtn>();
  close->SetKind(vcl::bkClose);
  EXPECT_FALSE(close->Default());
  EXPECT_FALSE(close->Cancel());
  EXPECT_EQ(close->ModalResult(), vcl::mrNone);
  EXPECT_EQ(close->Glyph().Height(), 18);
}

TEST(BitBtnKind, WithoutTheResourceThereIsNoPicture) {
  THeadlessApp app;
  vcl::TForm form(nullptr);
  auto* b = form.Create<vcl::TBitBtn>();
  b->SetKind(vcl::bkClose);
  EXPECT_TRUE(b->Glyph().Empty());
}

TEST(BitBtnKind, OkClickEndsTheRunWithOkAndCloseKindWithCancel) {
  THeadlessApp app;
  for (auto [kind, expected] : {std::pair{vcl::bkOK, vcl::mrOk}, std::pair{vcl::bkClose, vcl::mrCancel}}) {
    auto* form = vcl::Application->Create<vcl::TForm>();
    form->SetBounds(0, 0, 100, 60);
    auto* b = form->Create<vcl::TBitBtn>();
    b->SetParent(form);
    b->SetBounds(10, 10, 75, 25);
    b->SetKind(kind);
    // Scripted before ShowModal, which returns only when the run has ended. The point 20, 20 lies
    // within the button's 10..85 by 10..35.
    app.Script("click 20 20");
    // The close kind's own result is mrNone, so its mrCancel comes from the form closing.
    EXPECT_EQ(form->ShowModal(), expected);
  }
}

}  // namespace
}  // namespace vespra::test
