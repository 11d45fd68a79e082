// Captions wider than their control: each captioned kind cuts its text where its own face ends,
// so that the bevels and borders around it look the same as with no caption at all.
#include <gtest/gtest.h>

#include <functional>

#include "platform/vcl/TBitBtn.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPanel.h"
#include "tests/platform/vcl/Resources.h"
#include "tests/support/HeadlessApp.h"

namespace vespra::test {
namespace {

// Wider than every control below, with ink in every column, so that no gap between letters can
// hide a pixel painted over an edge; in the French About button's font.
constexpr const char* kWide = "WWWWWWWWWW";

vcl::TFont ButtonFont() {
  vcl::TFont font;
  font.Family = "Arial";
  font.PixelHeight = 12;
  font.Bold = true;
  font.Color = vcl::clBlack;
  return font;
}

struct TClipCase {
  const char* Name;
  // Puts one captioned control on the form with `caption`, and returns the part of the form's
  // client area where that caption may paint.
  std::function<gfx::TRect(vcl::TForm&, const char* caption)> Place;
  const char* Caption = kWide;
};

vcl::TButton* AddButton(vcl::TForm& form, const char* caption, int width = 50) {
  auto* b = form.Create<vcl::TButton>();
  b->SetParent(&form);
  b->SetBounds(10, 10, width, 25);
  b->SetFont(ButtonFont());
  b->SetCaption(caption);
  return b;
}

const TClipCase kCases[] = {
    // The date picker's About button in French: one pixel of its "A" stood on the bevel.
    {"FrenchAbout",
     [](vcl::TForm& form, const char* caption) {
       AddButton(form, caption, 65);
       return gfx::TRect{13, 13, 72, 32};
     },
     "A propos..."},
    {"Button", [](vcl::TForm& form, const char* caption) {
       AddButton(form, caption);
       return gfx::TRect{13, 13, 57, 32};  // inside the outline and the two-pixel bevel
     }},
    {"DefaultButton", [](vcl::TForm& form, const char* caption) {
       AddButton(form, caption)->SetDefault(true);
       return gfx::TRect{14, 14, 56, 31};  // the default mark is one more pixel of outline
     }},
    {"PressedButton", [](vcl::TForm& form, const char* caption) {
       AddButton(form, caption)->MouseDown(vcl::TMouseButton::Left, 0, 5, 5);
       return gfx::TRect{12, 12, 59, 34};  // pressed in: a shadow line at the top and left only
     }},
    {"PictureButton", [](vcl::TForm& form, const char* caption) {
       auto* b = form.Create<vcl::TBitBtn>();
       b->SetParent(&form);
       b->SetBounds(10, 10, 65, 25);
       b->SetFont(ButtonFont());
       b->SetKind(vcl::bkClose);
       b->SetCaption(caption);
       return gfx::TRect{13, 13, 72, 32};  // the picture and the caption side by side
     }},
    {"PictureOverCaption", [](vcl::TForm& form, const char* caption) {
       auto* b = form.Create<vcl::TBitBtn>();
       b->SetParent(&form);
       b->SetBounds(10, 10, 40, 25);
       b->SetFont(ButtonFont());
       b->SetKind(vcl::bkClose);
       b->SetLayout(vcl::blGlyphBottom);
       b->SetCaption(caption);
       return gfx::TRect{13, 13, 47, 32};
     }},
    {"LabelInAPanel", [](vcl::TForm& form, const char* caption) {
       auto* panel = form.Create<vcl::TPanel>();
       panel->SetParent(&form);
       panel->SetBounds(10, 10, 58, 30);
       panel->SetBevelInner(vcl::bvRaised);
       panel->SetBevelOuter(vcl::bvLowered);
       auto* label = form.Create<vcl::TLabel>();
       label->SetParent(panel);
       label->SetAutoSize(false);
       label->SetBounds(4, 4, 50, 17);
       label->SetFont(ButtonFont());
       label->SetCaption(caption);
       return gfx::TRect{14, 14, 64, 31};  // the label itself, near the panel's bevel
     }},
    {"PanelCaption", [](vcl::TForm& form, const char* caption) {
       auto* panel = form.Create<vcl::TPanel>();
       panel->SetParent(&form);
       panel->SetBounds(10, 10, 50, 30);
       panel->SetBevelInner(vcl::bvRaised);
       panel->SetBevelOuter(vcl::bvLowered);
       panel->SetFont(ButtonFont());
       panel->SetCaption(caption);
       return gfx::TRect{12, 12, 58, 38};  // inside both bevels
     }},
};

void PrintTo(const TClipCase& c, std::ostream* out) { *out << c.Name; }

class CaptionClip : public ::testing::TestWithParam<TClipCase> {};

TEST_P(CaptionClip, PaintsNothingOutsideTheFace) {
  const TClipCase& c = GetParam();
  THeadlessApp app;
  app.App->AddResources(VclTestResources());
  gfx::TRect face;
  auto picture = [&](const char* caption) {
    auto* form = vcl::Application->Create<vcl::TForm>();
    form->SetBounds(0, 0, 100, 50);
    // The focus goes to a box out of the way: a focused button is drawn with the default mark.
    auto* focus = form->Create<vcl::TEdit>();
    focus->SetParent(form);
    focus->SetBounds(90, 40, 10, 10);
    face = c.Place(*form, caption);
    form->ShowModal();
    const gfx::TFramebuffer* p = app.Picture(*form);
    EXPECT_NE(p, nullptr);
    return p ? *p : gfx::TFramebuffer();
  };
  const gfx::TFramebuffer bare = picture("");
  const gfx::TFramebuffer wide = picture(c.Caption);
  ASSERT_EQ(bare.Width(), wide.Width());
  ASSERT_EQ(bare.Height(), wide.Height());
  // The face in the picture's device pixels, at whatever scale the run is at.
  face = app.Display.Scale().Device(face);
  int inked = 0, outside = 0;
  std::string first;
  for (int y = 0; y < bare.Height(); ++y)
    for (int x = 0; x < bare.Width(); ++x) {
      if (bare.Pixel(x, y) == wide.Pixel(x, y)) continue;
      if (face.Contains({x, y})) {
        ++inked;
      } else if (outside++ == 0) {
        first = std::to_string(x) + ", " + std::to_string(y);
      }
    }
  EXPECT_EQ(outside, 0) << "the caption painted outside the face, first at " << first;
  // The caption is there, cut rather than left out.
  EXPECT_GT(inked, 20);
}

INSTANTIATE_TEST_SUITE_P(Table, CaptionClip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TClipCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vespra::test
