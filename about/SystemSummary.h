#pragma once
// The system rows of the about form, as text: what a run of the about dialog shows of the machine.
#include <string>
#include <string_view>

#include "editions/Edition.h"
#include "platform/win/SystemInfo.h"

namespace vespra::about {

struct TSystemSummary {
  std::string WinVersion;     // "3.10"
  std::string DosVersion;     // "6.22"
  std::string Coprocessor;    // "Yes" / "No" in the edition's words
  std::string CPU;            // "486 or higher", "386", "286" or empty
  std::string FreeMemory;     // "16384 Kb"
  std::string FreeResources;  // "75%"
  std::string FreeDisk;       // "C: 200 Mb"
};

// Asks `info` once for each value and words it with the edition's texts. A failed disk query
// (-1) shows as 0, like any drive with less than 1 MiB free.
TSystemSummary ReadSystemSummary(const win::ISystemInfo& info, const editions::TEdition& texts);

// The about form's caption: the edition's prefix and the product name, cut to 255 characters.
std::string AboutCaption(std::string_view prefix, std::string_view productName);

}  // namespace vespra::about
