#pragma once
// What each edition's dialog must show, written out by hand. Each look test binary links one
// edition and the matching ExpectedLook*.cpp. Texts are code page 1252.
#include <array>
#include <string_view>

namespace vespra::test {

struct TExpectedLook {
  std::string_view Tag;  // "us" / "fr": names the reference pictures
  std::string_view CloseCaption, TodayCaption, AboutCaption;
  std::string_view CloseHint, TodayHint, AboutHint, EditHint;
  std::string_view MonthNextHint, YearNextHint, MonthPrevHint, YearPrevHint;
  std::array<std::string_view, 7> Days;  // Sunday first
  std::string_view EncodeMessage;        // as the message box shows it
  std::string_view AboutVersion;
  std::string_view AboutFormCaption;     // the about dialog's caption for the product "Vespra"
};

const TExpectedLook& ExpectedLook();

}  // namespace vespra::test
