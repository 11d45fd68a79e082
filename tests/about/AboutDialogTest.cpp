// The about dialog of the edition linked into this binary, driven through the headless backend.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "Texts.h"
#include "tests/support/ExpectedEdition.h"
#include "about/TAboutDialog.h"
#include "about/TAboutForm.h"
#include "editions/Edition.h"
#include "platform/vcl/LayoutReader.h"
#include "platform/vcl/TButton.h"
#include "platform/win/LinuxSystemInfo.h"
#include "tests/support/EditionApp.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/HeadlessApp.h"

namespace vespra::test {
namespace {

using namespace about;

namespace wf = win::wf;

// The client point at the middle of the OK button: Panel2 sits at the bottom (top 226), the button
// at 118, 4 inside it, 63 x 27.
constexpr int OkX = 118 + 31, OkY = 226 + 4 + 13;

const char* const LabelNames[] = {
    "ProductName", "Version",  "Copyright", "Comments",    "Label1",        "Label2", "WinVersion",
    "DosVersion",  "Label3",   "Coprocessor", "Label4",    "CPU",           "Label5", "FreeMemory",
    "Label6",      "FreeResources", "Label9", "FreeDisk",
};

// What a test saw of the about form while it ran.
struct TSeen {
  int Runs = 0;  // distinct forms seen
  std::string Caption;
  std::map<std::string, std::string> Labels;
  std::optional<gfx::TFramebuffer> Picture;
  bool IconIsTheApplicationsIcon = false;
  bool OtherFormsTakeInput = false;
};

class AboutDialogTest : public ::testing::Test {
 protected:
  AboutDialogTest() { Build(&info); }

  // The application of this edition on `machine`, built as the library builds it, with the
  // about component on it and a look at the about form each time the loop is about to wait (the
  // form exists only then).
  void Build(const win::ISystemInfo* machine) {
    app.reset();
    app = std::make_unique<THeadlessApp>(editions::CurrentEdition().Strings, EditionApplication, machine);
    RegisterAboutClasses();
    dialog = app->App->Create<TAboutDialog>();
    app->App->OnIdle = [this] {
      auto* form = dynamic_cast<TAboutForm*>(vcl::Application->ActiveForm());
      if (form == nullptr) return;
      if (form != lastForm) ++seen.Runs;
      lastForm = form;
      seen.Caption = form->Caption();
      for (const char* name : LabelNames)
        seen.Labels[name] = static_cast<vcl::TControl*>(form->FindComponent(name))->Caption();
      if (const gfx::TFramebuffer* p = app->Picture(*form)) seen.Picture = *p;
      seen.IconIsTheApplicationsIcon = form->ProgramIcon->Picture() == vcl::Application->Icon();
      for (vcl::TForm* other : vcl::Application->Forms())
        if (other != form && vcl::Application->AcceptsInput(other)) seen.OtherFormsTakeInput = true;
    };
  }

  // Runs the dialog once; `seen` counts it when its form shows.
  bool Run(std::string_view script) {
    lastForm = nullptr;  // a new form may reuse the last one's address
    app->Script(script);
    return dialog->Execute();
  }

  TFakeSystemInfo info;
  const win::TLinuxSystemInfo thisMachine;
  std::unique_ptr<THeadlessApp> app;
  TAboutDialog* dialog = nullptr;  // owned by the application object
  TSeen seen;
  const TAboutForm* lastForm = nullptr;
};

TEST_F(AboutDialogTest, StartsWithOnlyTheCopyrightSign) {
  EXPECT_EQ(dialog->ClassName(), Expected().AboutComponentClass);
  EXPECT_EQ(dialog->ProductName(), "");
  EXPECT_EQ(dialog->Version(), "");
  EXPECT_EQ(dialog->Copyright(), "Copyright \xA9");
  EXPECT_EQ(dialog->Comments(), "");
}

TEST_F(AboutDialogTest, PropertiesKeepAtMost255Characters) {
  // Plain functions rather than member pointers: gcc's alignment check misreads calls through
  // member-function pointers and would fail this test under the sanitizers.
  struct Case {
    const char* Name;
    void (*Set)(TAboutDialog&, std::string_view);
    const std::string& (*Get)(const TAboutDialog&);
  } cases[] = {
      {"ProductName", [](TAboutDialog& d, std::string_view t) { d.SetProductName(t); },
       [](const TAboutDialog& d) -> const std::string& { return d.ProductName(); }},
      {"Version", [](TAboutDialog& d, std::string_view t) { d.SetVersion(t); },
       [](const TAboutDialog& d) -> const std::string& { return d.Version(); }},
      {"Copyright", [](TAboutDialog& d, std::string_view t) { d.SetCopyright(t); },
       [](const TAboutDialog& d) -> const std::string& { return d.Copyright(); }},
      {"Comments", [](TAboutDialog& d, std::string_view t) { d.SetComments(t); },
       [](const TAboutDialog& d) -> const std::string& { return d.Comments(); }},
  };
  const std::string longText = std::string(250, 'x') + "\xE9\xE9\xE9\xE9\xE9" + "cut";
  for (const Case& c : cases) {
    for (std::size_t n : {std::size_t{0}, std::size_t{254}, std::size_t{255}}) {
      c.Set(*dialog, longText.substr(0, n));
      EXPECT_EQ(c.Get(*dialog), longText.substr(0, n)) << c.Name;
    }
    c.Set(*dialog, longText);
    EXPECT_EQ(c.Get(*dialog), longText.substr(0, 255)) << c.Name;
  }
}

// A form of the kind that holds the component: its stored layout sets the lines by name.
class THolder : public vcl::TForm {
 public:
  explicit THolder(vcl::TComponent* owner, std::string_view layout) : TForm(owner) {
    BuildFromText(layout);
  }
  std::string_view ClassName() const override { return "THolder"; }
  const vcl::TPublishedTable& Published() const override {
    using P = vcl::TPublish<THolder>;
    static const vcl::TPublishedTable table = P::Table({
        P::Field(editions::CurrentEdition().AboutComponentName, &THolder::About),
        P::Field("btnAbout", &THolder::btnAbout),
        P::Method("btnAboutClick", &THolder::btnAboutClick),
    });
    return table;
  }
  TAboutDialog* About = nullptr;
  vcl::TButton* btnAbout = nullptr;
  std::optional<bool> Result;
  void btnAboutClick(vcl::TObject*) { Result = About->Execute(); }
};

std::string HolderLayout(std::string_view aboutSettings) {
  const auto& e = editions::CurrentEdition();
  return S("object Holder: THolder\n  ClientWidth = 191\n  ClientHeight = 160\n"
           "  object btnAbout: TButton\n    Left = 8\n    Top = 8\n    Caption = 'About...'\n"
           "    OnClick = btnAboutClick\n  end\n  object ",
           S(e.AboutComponentName, ": ", e.AboutComponentClass), "\n") +
         std::string(aboutSettings) + "  end\nend\n";
}

TEST_F(AboutDialogTest, AnOwnersLayoutSetsTheLinesByName) {
  auto* holder = vcl::Application->Create<THolder>(HolderLayout("    ProductName = 'Vespra'\n"
                                                            "    Version = 'V 1.0'\n"
                                                            "    Copyright = 'Copyright '#169' 1997'\n"
                                                            "    Comments = 'c'\n"));
  ASSERT_NE(holder->About, nullptr);
  EXPECT_EQ(holder->About->Owner(), holder);
  EXPECT_EQ(holder->About->Name(), editions::CurrentEdition().AboutComponentName);
  EXPECT_EQ(holder->About->ProductName(), "Vespra");
  EXPECT_EQ(holder->About->Version(), "V 1.0");
  EXPECT_EQ(holder->About->Copyright(), "Copyright \xA9 1997");
  EXPECT_EQ(holder->About->Comments(), "c");
}

TEST_F(AboutDialogTest, AnUnknownSettingFailsTheLayout) {
  EXPECT_THROW(vcl::Application->Create<THolder>(HolderLayout("    Colour = 'red'\n")), vcl::EReadError);
}

TEST_F(AboutDialogTest, ExecuteShowsTheLinesTheSummaryAndTheIcon) {
  const auto& e = Expected();
  dialog->SetProductName("Vespra");
  dialog->SetVersion("V 1.0");
  dialog->SetCopyright("Copyright \xA9 1997 Vespra");
  dialog->SetComments("Init = (12/25/97, 1, False)");
  info.VersionWord = win::MakeVersionWord(3, 10, 5, 0);
  info.Flags = wf::Fpu | wf::Cpu486;
  info.MemoryBytes = 1023;
  info.ResourcesPercent = 42;
  info.DiskBytes = 1536 * 1024;
  EXPECT_TRUE(Run("key Return"));

  ASSERT_EQ(seen.Runs, 1);
  EXPECT_EQ(seen.Caption, S(e.AboutCaptionPrefix, "Vespra"));
  const std::map<std::string, std::string> want = {
      {"ProductName", "Vespra"},
      {"Version", "V 1.0"},
      {"Copyright", "Copyright \xA9 1997 Vespra"},
      {"Comments", "Init = (12/25/97, 1, False)"},
      {"Label1", std::string(e.AboutRows[0].Caption)},
      {"Label2", std::string(e.AboutRows[1].Caption)},
      {"WinVersion", "3.10"},
      {"DosVersion", "5.0"},
      {"Label3", std::string(e.AboutRows[2].Caption)},
      {"Coprocessor", std::string(e.CoprocessorPresent)},
      {"Label4", std::string(e.AboutRows[3].Caption)},
      {"CPU", std::string(e.Processor486)},
      {"Label5", std::string(e.AboutRows[4].Caption)},
      {"FreeMemory", S("0", e.FreeMemoryUnit)},
      {"Label6", std::string(e.AboutRows[5].Caption)},
      {"FreeResources", "42%"},
      {"Label9", std::string(e.AboutRows[6].Caption)},
      {"FreeDisk", S("C: 1", e.FreeDiskUnit)},
  };
  EXPECT_EQ(seen.Labels, want);
  EXPECT_TRUE(seen.IconIsTheApplicationsIcon);
  EXPECT_FALSE(vcl::Application->Icon().Empty());
}

// On the real machine's services the dialog describes this machine.
TEST_F(AboutDialogTest, WithoutAFakeShowsThisMachine) {
  Build(&thisMachine);
  Run("key Return");
  EXPECT_EQ(info.Reads, 0);
  const std::regex version("[0-9]{1,3}\\.[0-9]{1,3}");
  EXPECT_TRUE(std::regex_match(seen.Labels["WinVersion"], version)) << seen.Labels["WinVersion"];
  EXPECT_TRUE(std::regex_match(seen.Labels["DosVersion"], version)) << seen.Labels["DosVersion"];
  EXPECT_FALSE(seen.Labels["CPU"].empty());
  const std::string memory = seen.Labels["FreeMemory"];
  ASSERT_TRUE(memory.ends_with(Expected().FreeMemoryUnit)) << memory;
  EXPECT_GE(std::stoull(memory), 1024u) << memory;  // at least 1 MiB, in KiB
  EXPECT_TRUE(std::regex_match(seen.Labels["FreeResources"], std::regex("[0-9]{1,3}%")));
  EXPECT_TRUE(seen.Labels["FreeDisk"].starts_with("C: ")) << seen.Labels["FreeDisk"];
}

TEST_F(AboutDialogTest, EmptyLinesShowEmptyNotThePlaceholders) {
  dialog->SetCopyright("");
  info.Flags = 0;
  info.MemoryBytes = 16u << 20;
  info.DiskBytes = -1;
  Run("key Return");
  EXPECT_EQ(seen.Caption, Expected().AboutCaptionPrefix);
  for (const char* name : {"ProductName", "Version", "Copyright", "Comments", "CPU"})
    EXPECT_EQ(seen.Labels[name], "") << name;
  EXPECT_EQ(seen.Labels["Coprocessor"], Expected().CoprocessorAbsent);
  EXPECT_EQ(seen.Labels["FreeMemory"], S("16384", Expected().FreeMemoryUnit));
  EXPECT_EQ(seen.Labels["FreeDisk"], S("C: 0", Expected().FreeDiskUnit));
}

TEST_F(AboutDialogTest, ALongProductNameFillsTheCaptionToExactly255) {
  std::string name;
  for (int i = 0; i < 300; ++i) name += static_cast<char>('a' + i % 26);
  dialog->SetProductName(name);
  Run("key Return");
  const std::string_view prefix = Expected().AboutCaptionPrefix;
  ASSERT_EQ(seen.Caption.size(), 255u);
  EXPECT_EQ(seen.Caption, S(prefix, name.substr(0, 255 - prefix.size())));
  EXPECT_EQ(seen.Labels["ProductName"], name.substr(0, 255));
}

TEST_F(AboutDialogTest, OnlyTheOkButtonOrEnterReturnsTrue) {
  struct Case {
    const char* Script;
    bool Result;
  } cases[] = {
      {"click 149 243", true},      // OK with the mouse
      {"key Return", true},         // the default button
      {"key space", true},          // the OK button has the focus
      {"close", false},             // the system menu's Close
      {"key alt+F4", false},
      {"key Escape; key Return", true},  // Escape does nothing: there is no cancel button
      {"key Tab; key Return", true},     // the OK button is the only control that takes the focus
      {"", false},                  // the display went away (its input ran out)
  };
  static_assert(OkX == 149 && OkY == 243);
  for (const Case& c : cases) {
    seen = {};
    EXPECT_EQ(Run(c.Script), c.Result) << c.Script;
    EXPECT_EQ(seen.Runs, 1) << c.Script;
    EXPECT_EQ(app->Display.PendingSteps(), 0u) << c.Script;
  }
}

TEST_F(AboutDialogTest, EachRunBuildsAFreshFormAndReadsTheMachineAgain) {
  dialog->SetProductName("First");
  info.ResourcesPercent = 10;
  EXPECT_TRUE(Run("key Return"));
  const int readsAfterFirst = info.Reads;
  EXPECT_EQ(readsAfterFirst, 5);
  EXPECT_EQ(seen.Labels["FreeResources"], "10%");

  dialog->SetProductName("Second");
  info.ResourcesPercent = 20;
  EXPECT_FALSE(Run("close"));
  EXPECT_EQ(seen.Runs, 2);
  EXPECT_EQ(info.Reads, 2 * readsAfterFirst);
  EXPECT_EQ(seen.Labels["ProductName"], "Second");
  EXPECT_EQ(seen.Caption, S(Expected().AboutCaptionPrefix, "Second"));
  EXPECT_EQ(seen.Labels["FreeResources"], "20%");
  // Nothing of either run is left behind.
  for (vcl::TForm* form : vcl::Application->Forms())
    EXPECT_EQ(dynamic_cast<TAboutForm*>(form), nullptr);
}

TEST_F(AboutDialogTest, RunsNestedInTheOwnersRunWhichTakesNoInputMeanwhile) {
  auto* holder = vcl::Application->Create<THolder>(HolderLayout(""));
  // About... with the mouse, OK in the about form, then close the holder.
  app->Script("click 40 20; key Return; close");
  holder->ShowModal();
  ASSERT_TRUE(holder->Result.has_value());
  EXPECT_TRUE(*holder->Result);
  EXPECT_EQ(seen.Runs, 1);
  EXPECT_FALSE(seen.OtherFormsTakeInput);
  EXPECT_EQ(app->Display.PendingSteps(), 0u);
}

// Every control of the form where its stored layout puts it, with its font.
TEST_F(AboutDialogTest, FormHasTheStoredGeometryAndFonts) {
  auto form = std::make_unique<TAboutForm>(vcl::Application);
  EXPECT_EQ(form->ClassName(), Expected().AboutFormClass);
  EXPECT_EQ(form->Name(), Expected().AboutFormName);
  EXPECT_EQ(form->Caption(), Expected().AboutStoredCaption);
  EXPECT_EQ(form->ClientWidth(), 298);
  EXPECT_EQ(form->ClientHeight(), 261);
  EXPECT_EQ(form->BorderStyle(), vcl::bsDialog);
  EXPECT_EQ(form->BorderIcons(), vcl::biSystemMenu);
  EXPECT_EQ(form->Position(), vcl::poScreenCenter);
  EXPECT_EQ(form->Font(), (vcl::TFont{"System", 13, false, false, vcl::clWindowText}));

  struct Case {
    const char* Name;
    const char* Parent;
    int Left, Top, Width, Height;  // a height of 0 is not checked (sized to its text)
    int FontHeight;                // 0: the form's font
    bool Bold;
    vcl::TColor Color;
  } cases[] = {
      {"Panel1", "", 8, 8, 281, 93, 0, false, 0},
      {"ProgramIcon", "Panel1", 8, 8, 32, 32, 0, false, 0},
      {"ProductName", "Panel1", 48, 8, 195, 17, 13, true, vcl::clMaroon},
      {"Version", "Panel1", 48, 28, 195, 13, 11, false, vcl::clBlack},
      {"Copyright", "Panel1", 8, 52, 265, 13, 11, false, vcl::clBlack},
      {"Comments", "Panel1", 8, 72, 265, 13, 11, false, vcl::clBlack},
      {"WinVersion", "", 128, 104, 161, 13, 11, false, vcl::clBlack},
      {"DosVersion", "", 128, 120, 161, 13, 11, false, vcl::clBlack},
      {"Coprocessor", "", 128, 136, 162, 13, 11, false, vcl::clBlack},
      {"CPU", "", 128, 152, 162, 13, 11, false, vcl::clBlack},
      {"FreeMemory", "", 128, 176, 162, 13, 11, false, vcl::clBlack},
      {"FreeResources", "", 128, 192, 163, 13, 11, false, vcl::clBlack},
      {"FreeDisk", "", 128, 208, 163, 13, 11, false, vcl::clBlack},
      {"Panel2", "", 0, 226, 298, 35, 0, false, 0},
      {"BitBtn1", "Panel2", 118, 4, 63, 27, 0, false, 0},
  };
  for (const Case& c : cases) {
    auto* control = dynamic_cast<vcl::TControl*>(form->FindComponent(c.Name));
    ASSERT_NE(control, nullptr) << c.Name;
    const vcl::TControl* parent = *c.Parent ? dynamic_cast<vcl::TControl*>(form->FindComponent(c.Parent))
                                            : form.get();
    EXPECT_EQ(control->Parent(), parent) << c.Name;
    EXPECT_EQ(control->Left(), c.Left) << c.Name;
    EXPECT_EQ(control->Top(), c.Top) << c.Name;
    EXPECT_EQ(control->Width(), c.Width) << c.Name;
    EXPECT_EQ(control->Height(), c.Height) << c.Name;
    if (c.FontHeight == 0) {
      EXPECT_EQ(control->Font(), form->Font()) << c.Name;
      continue;
    }
    EXPECT_EQ(control->Font(), (vcl::TFont{"MS Sans Serif", c.FontHeight, c.Bold, false, c.Color}))
        << c.Name;
  }

  // Caption labels: bold, at left 12, as wide as their text was stored; rows 16 apart, 24 between
  // the processor and the memory row.
  const int tops[] = {104, 120, 136, 152, 176, 192, 208};
  for (std::size_t i = 0; i < Expected().AboutRows.size(); ++i) {
    const test::TRowLabel& row = Expected().AboutRows[i];
    auto* label = dynamic_cast<vcl::TLabel*>(form->FindComponent(row.Name));
    ASSERT_NE(label, nullptr) << row.Name;
    EXPECT_EQ(label->Caption(), row.Caption) << row.Name;
    EXPECT_EQ(label->Left(), 12) << row.Name;
    EXPECT_EQ(label->Top(), tops[i]) << row.Name;
    EXPECT_TRUE(label->WordWrap()) << row.Name;
    EXPECT_LT(label->Height(), 16) << row.Name << " wraps into the next row";
    EXPECT_EQ(label->Font(), (vcl::TFont{"MS Sans Serif", 11, true, false, vcl::clBlack})) << row.Name;
  }

  EXPECT_EQ(form->ProductName->Alignment(), vcl::taCenter);
  EXPECT_EQ(form->Version->Alignment(), vcl::taCenter);
  EXPECT_EQ(form->Copyright->Alignment(), vcl::taLeftJustify);
  EXPECT_FALSE(form->ProductName->WordWrap());
  EXPECT_TRUE(form->Comments->WordWrap());
  EXPECT_TRUE(form->ProgramIcon->Stretch());
  EXPECT_EQ(form->Panel1->BevelInner(), vcl::bvRaised);
  EXPECT_EQ(form->Panel1->BevelOuter(), vcl::bvLowered);
  EXPECT_EQ(form->Panel2->BevelInner(), vcl::bvNone);
  EXPECT_EQ(form->Panel2->BevelOuter(), vcl::bvLowered);
  EXPECT_EQ(form->Panel2->Align(), vcl::alBottom);
  EXPECT_EQ(form->BitBtn1->Kind(), vcl::bkOK);
  EXPECT_EQ(form->BitBtn1->Caption(), "OK");
  EXPECT_TRUE(form->BitBtn1->Default());
  EXPECT_FALSE(form->BitBtn1->Cancel());
  EXPECT_EQ(form->BitBtn1->ModalResult(), vcl::mrOk);
  EXPECT_FALSE(form->BitBtn1->Glyph().Empty());
  EXPECT_EQ(form->TabOrderList(), std::vector<vcl::TControl*>{form->BitBtn1});
}

// The stored sizes of the caption labels, which differ between the editions.
TEST(AboutFormLayout, StoresEachCaptionLabelsSize) {
  const std::string_view text =
      FindResourceBytes(editions::CurrentEdition().Resources, Expected().AboutFormLayout);
  ASSERT_FALSE(text.empty());
  const vcl::TLayout layout = vcl::ParseLayout(text);
  // The form's own objects stand one level in; their sizes are theirs.
  std::map<std::string, std::pair<int, int>> stored;
  int depth = 0;
  std::string object;
  for (const vcl::TLayoutItem& item : layout.Items()) {
    using K = vcl::TLayoutItem::TKind;
    if (item.Kind == K::Object && ++depth == 2) stored[object = std::string(item.Name)] = {-1, -1};
    if (item.Kind == K::End) --depth;
    if (item.Kind != K::Property || depth != 2) continue;
    if (item.Name == "Width") stored[object].first = int(item.Value.Integer);
    if (item.Name == "Height") stored[object].second = int(item.Value.Integer);
  }
  for (const test::TRowLabel& row : Expected().AboutRows)
    EXPECT_EQ(stored[std::string(row.Name)], std::make_pair(row.Width, row.Height)) << row.Name;
}

// Long lines stay inside their labels: the comment line wraps but only its first line shows, and
// the product line is cut at the label's edges.
TEST_F(AboutDialogTest, LongLinesStayInsideTheirLabels) {
  Run("key Return");
  ASSERT_TRUE(seen.Picture.has_value());
  const gfx::TFramebuffer blank = *seen.Picture;

  std::string words;
  for (int i = 0; i < 40; ++i) words += "wrapping words ";
  dialog->SetComments(words);
  dialog->SetProductName(std::string(60, 'W'));
  Run("key Return");
  ASSERT_TRUE(seen.Picture.has_value());
  // The parts of the picture a layout rectangle covers, at the scale the pictures are drawn at.
  const gfx::TScale scale = app->Display.Scale();
  auto part = [&](const gfx::TFramebuffer& picture, const gfx::TRect& r) { return test::Crop(picture, scale.Device(r)); };
  // Panel1 is at 8, 8; Comments below it ends at 8 + 72 + 13, the panel's inside at 8 + 93 - 2.
  const gfx::TRect belowComments{8 + 8, 8 + 72 + 13, 8 + 8 + 265, 8 + 93 - 2};
  EXPECT_EQ(part(*seen.Picture, belowComments), part(blank, belowComments));
  // ProductName spans 48 to 48 + 195 inside the panel; beside it the panel stays as it was.
  const gfx::TRect rightOfProduct{8 + 48 + 195, 8 + 8, 8 + 281 - 2, 8 + 8 + 17};
  const gfx::TRect leftOfProduct{8 + 40, 8 + 8, 8 + 48, 8 + 8 + 17};
  EXPECT_EQ(part(*seen.Picture, rightOfProduct), part(blank, rightOfProduct));
  EXPECT_EQ(part(*seen.Picture, leftOfProduct), part(blank, leftOfProduct));
  // The first line itself does show.
  const gfx::TRect comments{8 + 8, 8 + 72, 8 + 8 + 265, 8 + 72 + 13};
  EXPECT_NE(part(*seen.Picture, comments), part(blank, comments));
}

// The form as the user sees it, with the comment line of a picker call.
TEST_F(AboutDialogTest, LooksLikeItsReferencePicture) {
  dialog->SetProductName("Vespra");
  dialog->SetVersion(Expected().AboutVersion);
  dialog->SetCopyright("Copyright \xA9 1997 Vespra");
  dialog->SetComments("Init = (12/25/97, 1, False)");
  Run("key Return");
  ASSERT_TRUE(seen.Picture.has_value());
  EXPECT_TRUE(test::MatchesReference(
      *seen.Picture,
      test::ReferencePicture(S(VESPRA_SOURCE_DIR "/tests/about/ref/about_", Expected().Tag), app->Display.Scale()), 24));
}

}  // namespace
}  // namespace vespra::test
