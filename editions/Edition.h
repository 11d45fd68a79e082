#pragma once
// What differs between the US English and the French deliverable. Each deliverable links exactly
// one edition (editions/us or editions/fr), which defines CurrentEdition(); the code that uses
// these values is the same in both and never asks which edition it is.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/win/Resource.h"
#include "platform/win/StringTable.h"

namespace vespra::editions {

struct TEdition {
  std::string_view ModuleName;         // "VESPRAUS"
  std::string_view ModuleDescription;  // "VESPRAUS.DLL"
  // The platform texts: month and day names, button-kind captions, platform messages.
  std::span<const win::TStringEntry> Strings;
  // The edition's stored layouts (TFORM1 and the about form's), by resource name.
  std::span<const win::TResource> Resources;

  // Class and instance names of the about dialog.
  std::string_view AboutComponentClass;  // "TAboutUsBoxDlg" / "TAboutBoxDlg"
  std::string_view AboutComponentName;   // "AboutUsBoxDlg1" / "AboutBoxDlg1"
  std::string_view AboutFormClass;       // "TAboutUsBox" / "TAboutBox"
  std::string_view AboutFormLayout;      // "TABOUTUSBOX" / "TABOUTBOX"

  // The texts that the about dialog writes at run time (code page 1252).
  std::string_view AboutCaptionPrefix;   // "About... " / "A propos de... "
  std::string_view CoprocessorPresent;   // "Yes" / "Présent"
  std::string_view CoprocessorAbsent;    // "No" / "Absent"
  std::string_view Processor486;         // "486 or higher" / "486"
  std::string_view FreeMemoryUnit;       // " Kb" / " Ko"
  std::string_view FreeDiskUnit;         // " Mb" / " Mo"
};

const TEdition& CurrentEdition();

// Resources that both editions carry byte for byte: MAINICON, the step pictures, BBCLOSE, BBOK.
std::span<const win::TResource> CommonResources();

}  // namespace vespra::editions
