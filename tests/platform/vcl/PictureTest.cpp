// What the controls look like, against reference pictures (tests/platform/vcl/ref). When a
// picture differs, the new one is written under the build directory and the failure says where.
#include <gtest/gtest.h>

#include "platform/vcl/THintWindow.h"
#include "platform/win/Exception.h"
#include "platform/vcl/TMessageForm.h"
#include "tests/platform/vcl/Resources.h"
#include "tests/platform/vcl/TestForm.h"
#include "tests/support/HeadlessApp.h"

namespace vespra::test {
namespace {

// At the scale the test runs at (VESPRA_SCALE), as the pictures are.
std::string Ref(const char* name) {
  return ReferencePicture(std::string(VESPRA_SOURCE_DIR) + "/tests/platform/vcl/ref/" + name, vcl::Application->Scale());
}

class PictureTest : public ::testing::Test {
 protected:
  PictureTest() {
    app.App->AddResources(VclTestResources());
    form = vcl::Application->Create<TTestForm>();
  }
  THeadlessApp app;
  TTestForm* form;
};

TEST_F(PictureTest, TheTestFormAsItOpens) {
  form->ShowModal();
  const gfx::TFramebuffer* picture = app.Picture(*form);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(MatchesReference(*picture, Ref("testform")));
  // The edit box with its whole text selected, on its own.
  EXPECT_TRUE(MatchesReference(Crop(*picture, app.Display.Scale().Device(form->Edit1->BoundsRect())),
                               Ref("edit-selection")));
}

TEST_F(PictureTest, AFocusedButton) {
  app.Script("key Tab; key Tab");
  form->ShowModal();
  ASSERT_EQ(form->ActiveControl(), form->btnOne);
  const gfx::TFramebuffer* picture = app.Picture(*form);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(MatchesReference(Crop(*picture, app.Display.Scale().Device(form->btnOne->BoundsRect())),
                               Ref("button-focused")));
}

TEST_F(PictureTest, AHint) {
  std::optional<gfx::TFramebuffer> hint;
  app.App->OnIdle = [&] {
    auto* h = vcl::Application->HintWindow();
    if (h && h->Showing() && !hint) hint = *app.Display.Picture(h->WindowId());
  };
  app.Script("move 40 54; wait 600");
  form->ShowModal();
  ASSERT_TRUE(hint);
  EXPECT_TRUE(MatchesReference(*hint, Ref("hint")));
}

TEST_F(PictureTest, TheMessageBox) {
  form->btnOne->OnClick = [](vcl::TObject*) { throw win::Exception("Invalid argument to date encode"); };
  std::optional<gfx::TFramebuffer> box;
  app.App->OnIdle = [&] {
    if (auto* b = dynamic_cast<vcl::TMessageForm*>(vcl::Application->ActiveForm()); b && !box)
      if (const gfx::TFramebuffer* p = app.Picture(*b)) box = *p;
  };
  app.Script("key alt+o; key Return");
  form->ShowModal();
  ASSERT_TRUE(box);
  EXPECT_TRUE(MatchesReference(*box, Ref("messagebox")));
}

}  // namespace
}  // namespace vespra::test
