#pragma once
// What each edition's about dialog must show, written out by hand so that the tests catch a wrong
// text in the edition's data as well as in the code. Each test binary links one edition and the
// matching Expected*.cpp. Texts are code page 1252.
#include <array>
#include <string_view>

namespace vespra::test {

struct TRowLabel {
  std::string_view Name;
  std::string_view Caption;
  int Width, Height;
};

struct TExpectedEdition {
  std::string_view Tag;  // "us" / "fr": names the reference pictures
  std::string_view ComponentClass, FormClass, FormName, LayoutName;
  std::string_view StoredCaption;
  std::string_view CaptionPrefix, Yes, No, Cpu486, MemoryUnit, DiskUnit;
  std::array<TRowLabel, 7> Rows;
};

const TExpectedEdition& Expected();

}  // namespace vespra::test
