#pragma once
// What each edition must carry, written out by hand so that a wrong text in an edition's data is
// caught. Each test binary links one edition and the matching Expected*.cpp. Texts are code page
// 1252 bytes.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace vespra::test {

struct TExpectedEditionTexts {
  std::string_view ModuleName, ModuleDescription;
  std::string_view AboutComponentClass, AboutComponentName, AboutFormClass, AboutFormLayout;
  std::string_view AboutCaptionPrefix, CoprocessorPresent, CoprocessorAbsent, Processor486;
  std::string_view FreeMemoryUnit, FreeDiskUnit;
  // Every string id the programme shows, with its text.
  std::vector<std::pair<std::uint16_t, std::string_view>> Strings;
};

const TExpectedEditionTexts& ExpectedEdition();

}  // namespace vespra::test
