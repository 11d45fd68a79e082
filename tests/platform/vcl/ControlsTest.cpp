// Ownership, parents, and the plain controls' own rules (labels sizing themselves, alignment,
// pictures), checked on state and on pixels where the look is the rule.
#include <gtest/gtest.h>

#include "platform/vcl/Errors.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPanel.h"
#include "tests/support/HeadlessApp.h"

namespace vespra::test {
namespace {

// The destructor writes Id to a log shared by all instances, so the log reads as the order of
// destruction. Log is held by reference: the vector must be declared before the owner in a test,
// or the last destructors would write to a vector that is already gone.
struct TTracked : vcl::TComponent {
  TTracked(vcl::TComponent* owner, std::vector<std::string>& log, std::string name)
      : TComponent(owner), Log(log), Id(std::move(name)) {}
  ~TTracked() override { Log.push_back(Id); }
  std::vector<std::string>& Log;
  std::string Id;
};

// The three components a, b and c belong to owner, while b1 belongs to b. Destruction runs c, b,
// a, and b's own line comes before b1's because the body of ~TTracked finishes before the
// TComponent base lets go of what it owns.
TEST(Component, OwnerDestroysItsComponentsLastCreatedFirst) {
  std::vector<std::string> log;
  {
    // The inner scope ends the owner's life before the log is compared.
    vcl::TComponent owner(nullptr);
    owner.Create<TTracked>(log, "a");
    auto* b = owner.Create<TTracked>(log, "b");
    b->Create<TTracked>(log, "b1");
    owner.Create<TTracked>(log, "c");
    // Only direct components count: b1 is in b's list, not in this one.
    EXPECT_EQ(owner.ComponentCount(), 3);
  }
  // A destructor body runs before the components it owns go.
  EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "b1", "a"}));
}

// Early destruction has to run the destructor at once and shorten the owner's list, so that the
// owner does not destroy the same object again at its own end.
TEST(Component, DestroyingAComponentThroughItsOwnerTakesItOut) {
  std::vector<std::string> log;
  vcl::TComponent owner(nullptr);
  auto* a = owner.Create<TTracked>(log, "a");
  owner.Create<TTracked>(log, "b");
  owner.DestroyComponent(*a);
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  // Another owner's component is not this one's to destroy.
  vcl::TComponent other(nullptr);
  // With "a" gone, index 0 is now "b", which is still owned by owner. The call on other must leave
  // it alone, so the count stays at 1.
  other.DestroyComponent(*owner.Components(0));
  EXPECT_EQ(owner.ComponentCount(), 1);
}

// The base is already built with the owner when the body throws, so ~TComponent runs during
// unwinding but ~TFailing does not.
struct TFailing : vcl::TComponent {
  explicit TFailing(vcl::TComponent* owner) : TComponent(owner) { throw std::runtime_error("no"); }
};

// Create has to pass the constructor's exception on with its type unchanged, and the owner must
// not keep a pointer to the half-built object.
TEST(Component, AConstructorThatFailsLeavesNothingInTheOwner) {
  vcl::TComponent owner(nullptr);
  EXPECT_THROW(owner.Create<TFailing>(), std::runtime_error);
  EXPECT_EQ(owner.ComponentCount(), 0);
}

// Names are compared without regard to case, both when a clash is looked for and when a component
// is found. "button1" is refused because a is "Button1", and "1st" because a name may not begin
// with a digit.
TEST(Component, NamesAreIdentifiersUniqueInTheOwner) {
  vcl::TComponent owner(nullptr);
  auto* a = owner.Create<vcl::TComponent>();
  auto* b = owner.Create<vcl::TComponent>();
  a->SetName("Button1");
  EXPECT_THROW(b->SetName("button1"), vcl::EInvalidOperation);
  EXPECT_THROW(b->SetName("1st"), vcl::EInvalidOperation);
  EXPECT_EQ(owner.FindComponent("BUTTON1"), a);
}

// The button is tied to the form three ways: as an owned component, as a child control and as the
// active control. Destroying it must clear all of them, or the form would be left with a dangling
// pointer.
TEST(Control, DestroyingAFocusedControlLeavesTheFormWithoutAFocus) {
  THeadlessApp app;
  auto* form = vcl::Application->Create<vcl::TForm>();
  auto* b = form->Create<vcl::TButton>();
  b->SetParent(form);
  form->SetActiveControl(b);
  form->DestroyComponent(*b);
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_EQ(form->ControlCount(), 0);
  EXPECT_THROW(form->SetParent(form), vcl::EInvalidOperation);
}

// The 20-pixel font reaches the label through the panel, which has none of its own. Once the label
// is given its own font, the whole font is fixed, not just the bold flag: it stays at 20 when the
// form goes to 8.
TEST(Control, FontAndColourComeFromTheParentUntilSetOwn) {
  vcl::TForm form(nullptr);
  auto* panel = form.Create<vcl::TPanel>();
  panel->SetParent(&form);
  auto* label = form.Create<vcl::TLabel>();
  label->SetParent(panel);
  vcl::TFont big = form.Font();
  big.PixelHeight = 20;
  form.SetFont(big);
  EXPECT_EQ(label->Font().PixelHeight, 20);
  vcl::TFont own = label->Font();
  own.Bold = true;
  label->SetFont(own);
  big.PixelHeight = 8;
  form.SetFont(big);
  EXPECT_EQ(label->Font().PixelHeight, 20);
  EXPECT_TRUE(label->Font().Bold);
  panel->SetColor(vcl::clTeal);
  EXPECT_EQ(label->Color(), vcl::clTeal);  // labels take their parent's colour
}

TEST(Label, AutoSizeFitsTheTextAndWordWrapKeepsTheWidth) {
  vcl::TForm form(nullptr);
  auto* label = form.Create<vcl::TLabel>();
  label->SetParent(&form);
  label->SetCaption("Windows Version :");
  // Measured with tfPrefix, the flag under which the label's own measurement has to match to the
  // pixel.
  gfx::TSize one = gfx::MeasureText(label->Font(), "Windows Version :", gfx::tfPrefix);
  EXPECT_EQ(label->Width(), one.Width);
  EXPECT_EQ(label->Height(), one.Height);
  label->SetWordWrap(true);
  // At half the width of the first caption the new text must break, so the label may grow only in
  // height. With AutoSize off, further down, neither the caption nor its length moves the width
  // from 10.
  label->SetWidth(one.Width / 2);
  label->SetCaption("Free Disk Space on ");
  EXPECT_EQ(label->Width(), one.Width / 2);
  EXPECT_GT(label->Height(), one.Height);
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 10, 10);
  label->SetCaption("a much longer text");
  EXPECT_EQ(label->Width(), 10);
}

// The first and last columns that hold text-coloured pixels in a label's picture.
std::pair<int, int> InkColumns(vcl::TLabel& label) {
  // The buffer starts in clBtnFace and every other colour counts as ink, so this works only for a
  // label whose background is that same colour. Without any ink the result is {Width, -1}, a first
  // column beyond the last.
  gfx::TFramebuffer fb(label.Width(), label.Height(), vcl::clBtnFace);
  gfx::TPainter painter(fb);
  label.Paint(painter);
  int first = fb.Width(), last = -1;
  for (int y = 0; y < fb.Height(); ++y)
    for (int x = 0; x < fb.Width(); ++x)
      if (fb.Pixel(x, y) != vcl::clBtnFace) first = std::min(first, x), last = std::max(last, x);
  return {first, last};
}

TEST(Label, AlignmentPlacesTheText) {
  vcl::TForm form(nullptr);
  auto* label = form.Create<vcl::TLabel>();
  label->SetParent(&form);
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 200, 16);
  label->SetCaption("Vespra");
  auto [l0, l1] = InkColumns(*label);
  label->SetAlignment(vcl::taCenter);
  auto [c0, c1] = InkColumns(*label);
  label->SetAlignment(vcl::taRightJustify);
  auto [r0, r1] = InkColumns(*label);
  EXPECT_LT(l0, 3);
  // The blank columns on the left number c0 and those on the right 200 - 1 - c1. Centred text
  // makes them equal, give or take 2 for rounding and the letters' own side gaps.
  EXPECT_NEAR(c0, 200 - 1 - c1, 2);
  EXPECT_GT(r1, 195);
  EXPECT_LT(l1, c1);
  EXPECT_LT(c1, r1);
}

// The top edge is worked out from the parent's client height: 261 - 35 = 226 at first, then 300 -
// 35 = 265 after the form grows, with no call on the panel in between.
TEST(Panel, BottomAlignmentFollowsTheParentsSize) {
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, 298, 261);
  auto* panel = form.Create<vcl::TPanel>();
  panel->SetParent(&form);
  panel->SetAlign(vcl::alBottom);
  panel->SetHeight(35);
  EXPECT_EQ(panel->BoundsRect(), gfx::TRect::Sized(0, 226, 298, 35));
  form.SetClientHeight(300);
  EXPECT_EQ(panel->Top(), 265);
}

// The picture is red on the diagonal and black off it. Unstretched it covers pixels 0 and 1 only,
// so (1, 1) is red and (31, 31) keeps the white background. Stretched, each picture pixel becomes
// a 16 x 16 block: (15, 15) is the last pixel of the top left red block and (0, 31) lies in the
// black one below it.
TEST(Image, StretchFillsTheControl) {
  vcl::TForm form(nullptr);
  auto* image = form.Create<vcl::TImage>();
  image->SetParent(&form);
  image->SetBounds(0, 0, 32, 32);
  auto picture = gfx::TBitmap::FromText("picture 2 2\nRk\nkR\n");
  ASSERT_TRUE(picture);
  image->SetPicture(*picture);
  auto draw = [&] {
    gfx::TFramebuffer fb(32, 32, vcl::clWhite);
    gfx::TPainter painter(fb);
    image->Paint(painter);
    return fb;
  };
  gfx::TFramebuffer plain = draw();
  EXPECT_EQ(plain.Pixel(1, 1), vcl::clRed);
  EXPECT_EQ(plain.Pixel(31, 31), vcl::clWhite);
  image->SetStretch(true);
  gfx::TFramebuffer stretched = draw();
  EXPECT_EQ(stretched.Pixel(31, 31), vcl::clRed);
  EXPECT_EQ(stretched.Pixel(0, 31), vcl::clBlack);
  EXPECT_EQ(stretched.Pixel(15, 15), vcl::clRed);
}

}  // namespace
}  // namespace vespra::test
