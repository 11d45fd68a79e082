// Stored layouts: values, file order, and the errors that name what is wrong.
#include <gtest/gtest.h>

#include <random>

#include "platform/vcl/ClassRegistry.h"
#include "platform/vcl/Errors.h"
#include "platform/vcl/LayoutReader.h"
#include "platform/vcl/Published.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TPanel.h"
#include "tests/platform/vcl/Resources.h"
#include "tests/platform/vcl/TestForm.h"
#include "tests/support/HeadlessApp.h"

namespace vespra::test {
namespace {

// The layout reader reaches this class through the names in its published table, so the tests can
// bind objects and handlers by text. Both pointers stay null until an object of the same name is
// read, and the two counters show how often a handler ran.
class TSmallForm : public vcl::TForm {
 public:
  using TForm::TForm;
  std::string_view ClassName() const override { return "TSmallForm"; }
  const vcl::TPublishedTable& Published() const override {
    using P = vcl::TPublish<TSmallForm>;
    // Built on the first call and shared by every instance, which works because it holds pointers
    // to members and not addresses inside one form. Button2 is left out, and the UnknownField case
    // depends on that.
    static const vcl::TPublishedTable table = P::Table({
        P::Field("Button1", &TSmallForm::Button1),
        P::Field("Edit1", &TSmallForm::Edit1),
        P::Method("Button1Click", &TSmallForm::Button1Click),
        P::Method("FormCreate", &TSmallForm::FormCreate),
    });
    return table;
  }
  vcl::TButton* Button1 = nullptr;
  vcl::TEdit* Edit1 = nullptr;
  int Clicks = 0, Creates = 0;
  void Button1Click(vcl::TObject*) { ++Clicks; }
  void FormCreate(vcl::TObject*) { ++Creates; }
};

std::string Wrap(const std::string& body) { return "object SmallForm: TSmallForm\n" + body + "end\n"; }

TEST(LayoutParser, ReadsEveryKindOfValue) {
  const vcl::TLayout layout = vcl::ParseLayout(
      "object A: TX\n"
      "  N = -12\n"
      "  H = $1F\n"
      "  S = 'it''s caf\xC3\xA9' + #33\n"
      "  Long = 'one ' +\n"
      "    'two'\n"
      "  I = bsDialog // a comment\n"
      "  Set = [a , b]\n"
      "  Empty = []\n"
      "  P = {\n"
      "    picture 1 1\n"
      "    k\n"
      "  }\n"
      "  Font.Height = 13\n"
      "  Plain = 'as written'\n"
      "  object B: TY\n"
      "  end\n"
      "end\n");
  using K = vcl::TLayoutItem::TKind;
  const std::vector<vcl::TLayoutItem>& items = layout.Items();
  // The list is flat and in file order: two objects, ten values and two ends make 14. Nesting
  // shows only in the order of Object and End items.
  ASSERT_EQ(items.size(), 14u);
  EXPECT_EQ(items[0].Kind, K::Object);
  EXPECT_EQ(items[0].Name, "A");
  EXPECT_EQ(items[1].Value.Integer, -12);
  // The dollar sign marks hexadecimal: $1F is 1 * 16 + 15 = 31.
  EXPECT_EQ(items[2].Value.Integer, 31);
  EXPECT_EQ(items[3].Value.Text, "it's caf\xE9!");  // UTF-8 in the file, code page 1252 read
  // A plus at the end of a line carries the string on to the next one, and the pieces join with
  // nothing added between them.
  EXPECT_EQ(items[4].Value.Text, "one two");
  EXPECT_EQ(items[5].Value.Text, "bsDialog");
  std::vector<std::string_view> elements;
  for (std::string_view e : items[6].Value.AsSet()) elements.push_back(e);
  EXPECT_EQ(elements, (std::vector<std::string_view>{"a", "b"}));
  EXPECT_TRUE(items[7].Value.AsSet().begin() == items[7].Value.AsSet().end());
  // A braced block keeps its line breaks but loses the indentation of each line.
  EXPECT_EQ(items[8].Value.Text, "picture 1 1\nk\n");
  EXPECT_EQ(items[9].Name, "Font.Height");
  EXPECT_EQ(items[10].Value.Text, "as written");
  EXPECT_EQ(items[10].Line, 15);
  EXPECT_EQ(items[11].Kind, K::Object);
  EXPECT_EQ(items[11].ClassName, "TY");
  EXPECT_EQ(items[12].Kind, K::End);
  EXPECT_EQ(items[13].Kind, K::End);
  EXPECT_EQ(items[13].Line, 18);
}

struct TErrorCase {
  const char* Name;
  const char* Body;      // inside the form object
  const char* Mentions;  // what the message must name
};

class LayoutErrors : public ::testing::TestWithParam<TErrorCase> {};

// Only EReadError is caught, so an exception of another type leaves the body and fails the test as
// well. The message is searched for a part, not compared whole, so its wording may change around
// the named item.
TEST_P(LayoutErrors, NameWhatIsWrong) {
  THeadlessApp app;
  TSmallForm form(nullptr);
  try {
    form.BuildFromText(Wrap(GetParam().Body));
    FAIL() << "read without error";
  } catch (const vcl::EReadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().Mentions), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutErrors,
    ::testing::Values(
        TErrorCase{"UnknownClass", "  object Button1: TNoSuchButton\n  end\n", "TNoSuchButton"},
        TErrorCase{"UnknownProperty", "  object Button1: TButton\n    Colour = clRed\n  end\n", "'Colour'"},
        TErrorCase{"UnknownHandler", "  OnCreate = NoSuchHandler\n", "NoSuchHandler"},
        TErrorCase{"HandlerOfTheWrongKind", "  OnClose = Button1Click\n", "does not fit"},
        TErrorCase{"UnknownField", "  object Button2: TButton\n  end\n", "'Button2'"},
        TErrorCase{"FieldOfTheWrongClass", "  object Button1: TEdit\n  end\n", "cannot hold a TEdit"},
        TErrorCase{"WrongValueKind", "  Caption = 12\n", "expected a string"},
        TErrorCase{"BadEnum", "  BorderStyle = bsRound\n", "bsRound"},
        TErrorCase{"BadBoolean", "  KeyPreview = Yes\n", "True or False"},
        TErrorCase{"OutOfRange", "  ClientWidth = 99999999\n", "out of range"},
        TErrorCase{"UnclosedString", "  Caption = 'abc\n", "closing quote"},
        TErrorCase{"MissingEnd", "  object Button1: TButton\n", "no 'end'"},
        TErrorCase{"BadPicture", "  object Button1: TButton\n  end\n  object Edit1: TEdit\n    Glyph = {\n    }\n  end\n", "'Glyph'"},
        TErrorCase{"DuplicateName", "  object Button1: TButton\n  end\n  object Button1: TButton\n  end\n", "already exists"},
        TErrorCase{"LineNumbers", "\n\n  Bogus = 1\n", "line 4"}),
    [](const ::testing::TestParamInfo<TErrorCase>& info) { return std::string(info.param.Name); });

TEST(LayoutReader, ClassNamesIgnoreCase) {
  vcl::TPanel root(nullptr);
  vcl::ReadLayout("object P: TPanel\n  object B: tbutton\n  end\n  object C: TBITBTN\n  end\nend\n", root);
  ASSERT_EQ(root.ControlCount(), 2);
  // ClassName gives the spelling of the class itself, not the one in the layout.
  EXPECT_EQ(root.Controls(0)->ClassName(), "TButton");
  EXPECT_EQ(root.Controls(1)->ClassName(), "TBitBtn");
  // One letter short and one letter long: a lookup must match the whole name, not a prefix.
  EXPECT_EQ(vcl::FindClassFactory("TButto"), nullptr);
  EXPECT_EQ(vcl::FindClassFactory("TButtons"), nullptr);
}

// The object is well formed and empty, so no property or handler inside it can be the cause of the
// error.
TEST(LayoutReader, TheRootClassMustMatch) {
  THeadlessApp app;
  TSmallForm form(nullptr);
  EXPECT_THROW(form.BuildFromText("object X: TOtherForm\nend\n"), vcl::EReadError);
}

TEST(LayoutReader, SettingsApplyInFileOrderThenOnCreateRunsOnce) {
  THeadlessApp app;
  TSmallForm form(nullptr);
  // Caption is set twice to show that the later line wins. OnCreate is named before Button1 is
  // read, and the handler must still run just once, by the time BuildFromText returns.
  form.BuildFromText(Wrap("  Caption = 'first'\n  Caption = 'second'\n  OnCreate = FormCreate\n"
                          "  object Button1: TButton\n    OnClick = Button1Click\n    Left = 5\n  end\n"));
  EXPECT_EQ(form.Caption(), "second");
  EXPECT_EQ(form.Creates, 1);
  ASSERT_NE(form.Button1, nullptr);
  EXPECT_EQ(form.Button1->Owner(), &form);
  EXPECT_EQ(form.Button1->Parent(), &form);
  // Goes through the OnClick that the layout bound by name, so the count proves the binding
  // reached this very form.
  form.Button1->Click();
  EXPECT_EQ(form.Clicks, 1);
}

// A failed lookup by resource name raises the same type as malformed text, so one catch covers
// both.
TEST(LayoutReader, MissingLayoutResourceIsAnError) {
  THeadlessApp app;
  TSmallForm form(nullptr);
  EXPECT_THROW(form.Build("NOSUCHLAYOUT"), vcl::EReadError);
}

// B has no field to go into, which a form refuses in the UnknownField case but a plain panel
// accepts. A handler name is still an error here, as the second read shows.
TEST(LayoutReader, ARootThatIsNotAFormOwnsItsObjectsWithoutFields) {
  vcl::TPanel root(nullptr);
  vcl::ReadLayout("object P: TPanel\n  object B: TButton\n    Caption = 'x'\n  end\nend\n", root);
  ASSERT_EQ(root.ControlCount(), 1);
  EXPECT_EQ(root.Controls(0)->Caption(), "x");
  EXPECT_THROW(vcl::ReadLayout("object P: TPanel\n  OnClick = Anything\nend\n", root), vcl::EReadError);
}

TEST(LayoutReader, DeepNestingIsRefusedNotACrash) {
  std::string text;
  // No object is closed, so the depth grows by one with each line, up to 5000. The parser must
  // answer with its own error before the stack runs out.
  for (int i = 0; i < 5000; ++i) text += "object A" + std::to_string(i) + ": TPanel\n";
  EXPECT_THROW(vcl::ParseLayout(text), vcl::EReadError);
}

// Damaged copies of a real layout: the reader reports an error or reads them, nothing else.
TEST(LayoutReader, DamagedLayoutsFailOnlyWithReadErrors) {
  THeadlessApp app;
  app.App->AddResources(VclTestResources());
  std::string good(vcl::Application->FindResourceBytes("TTESTFORM"));
  ASSERT_FALSE(good.empty());
  // The fixed seed repeats the same edits on each run of a build, so the round number in a failure
  // message is enough to find the damaged text again.
  std::mt19937 random(7);
  // The literal is split after \xff because a hex escape takes all hex digits that follow, and
  // would swallow the "0a". The array holds a NUL of its own, so its length comes from sizeof,
  // less the terminator.
  const char junk[] = "'#[]{}=:+-$ \n\x00\xff" "0aZ";
  for (int round = 0; round < 1500; ++round) {
    std::string text = good;
    int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits; ++e) {
      std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0: text[at] = junk[random() % (sizeof junk - 1)]; break;
        case 1: text.erase(at, 1 + random() % 20); break;
        // Copies a stretch of 1 to 30 bytes from elsewhere in the text, which can repeat names,
        // quotes or braces in places where they do not belong. substr stops at the end of the text
        // by itself.
        default: text.insert(at, text.substr(random() % text.size(), 1 + random() % 30)); break;
      }
      // An erase can remove the last bytes, and the next edit would then take a remainder by zero.
      if (text.empty()) text = "x";
    }
    // A new form for each round, so objects from an earlier one cannot clash with the names read
    // now. Unbuilt, because the regular constructor would already have created the controls of the
    // good layout.
    TTestForm root(nullptr, TTestForm::TUnbuilt{});
    try {
      vcl::ReadLayout(text, root);
    } catch (const vcl::EReadError&) {
    } catch (const std::exception& other) {
      ADD_FAILURE() << "round " << round << ": " << typeid(other).name() << ": " << other.what();
    }
  }
}

}  // namespace
}  // namespace vespra::test
