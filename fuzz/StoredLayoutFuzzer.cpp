// The stored-layout reader over any text: parsed, read into a form that publishes a field for
// each kind of control and the usual handlers, then painted. A layout that cannot be read must
// fail with the class library's own exceptions (EReadError, or a property setter's Exception);
// anything else escaping, a crash, undefined behaviour, a leak or a hang is a finding. So are
// sizes and positions that painting cannot cope with.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/gfx/Framebuffer.h"
#include "platform/vcl/LayoutReader.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TBitBtn.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCalendar.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TServices.h"
#include "platform/win/Clock.h"
#include "platform/win/Exception.h"
#include "platform/win/StringTable.h"
#include "platform/win/LinuxSystemInfo.h"

namespace {

using namespace vespra::vcl;

// A form with a published field for each kind of control, two of some, and the handlers a
// dialog's layout names, so that fuzzed layouts reach every control's properties.
class TFuzzForm : public TForm {
 public:
  explicit TFuzzForm(TComponent* owner) : TForm(owner) {}
  std::string_view ClassName() const override { return "TFuzzForm"; }
  const TPublishedTable& Published() const override {
    using P = TPublish<TFuzzForm>;
    static const TPublishedTable table = P::Table({
        P::Field("Panel1", &TFuzzForm::Panel1), P::Field("Panel2", &TFuzzForm::Panel2),
        P::Field("Edit1", &TFuzzForm::Edit1), P::Field("Label1", &TFuzzForm::Label1),
        P::Field("Button1", &TFuzzForm::Button1), P::Field("Button2", &TFuzzForm::Button2),
        P::Field("BitBtn1", &TFuzzForm::BitBtn1), P::Field("Image1", &TFuzzForm::Image1),
        P::Field("Calendar1", &TFuzzForm::Calendar1),
        P::Method("FormCreate", &TFuzzForm::Notify), P::Method("Click", &TFuzzForm::Notify),
        P::Method("FormKeyPress", &TFuzzForm::FormKeyPress),
        P::Method("FormClose", &TFuzzForm::FormClose),
    });
    return table;
  }
  TPanel *Panel1 = nullptr, *Panel2 = nullptr;
  TEdit* Edit1 = nullptr;
  TLabel* Label1 = nullptr;
  TButton *Button1 = nullptr, *Button2 = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TImage* Image1 = nullptr;
  TCalendar* Calendar1 = nullptr;
  void Notify(TObject*) {}
  void FormKeyPress(TObject*, char&) {}
  void FormClose(TObject*, TCloseAction&) {}
};

// VESPRA_FUZZ_VERBOSE=1 says why each input was refused, for looking at a corpus by hand.
void Refused(const std::exception& e) {
  static const bool verbose = std::getenv("VESPRA_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "refused: %s\n", e.what());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One application object for the whole run, as in the library; it is never shown. Its services
  // have no texts: a layout's month grid must cope with empty names.
  static const vespra::win::TStringTable noStrings({});
  static const vespra::win::TSystemClock clock;
  static const vespra::win::TLinuxSystemInfo machine;
  static const TServices services{noStrings, {}, clock, machine};
  static TApplication* application = new TApplication(services);
  (void)application;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<TLayout> layout;
  try {
    layout.emplace(ParseLayout(text));
  } catch (const EReadError& e) {
    Refused(e);
    return 0;
  }
  auto form = std::make_unique<TFuzzForm>(nullptr);
  try {
    ReadLayout(*layout, *form);
  } catch (const vespra::win::Exception& e) {
    Refused(e);
    return 0;
  }
  // Painting what was read: any size a layout may hold must paint, within a picture that the
  // fuzzer can afford (a real dialog is a few hundred pixels).
  const int w = form->ClientWidth(), h = form->ClientHeight();
  if (w > 0 && h > 0 && w <= 1024 && h <= 1024) {
    vespra::gfx::TFramebuffer picture(w, h);
    form->PaintTo(picture);
  }
  return 0;
}
