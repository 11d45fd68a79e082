#include "about/SystemSummary.h"

#include <cstdint>

#include "platform/win/ShortString.h"

namespace vespra::about {

namespace {

std::string VersionText(unsigned major, unsigned minor) {
  return std::to_string(major) + "." + std::to_string(minor);
}

}  // namespace

TSystemSummary ReadSystemSummary(const win::ISystemInfo& info, const editions::TEdition& texts) {
  TSystemSummary s;
  const std::uint32_t version = info.Version();
  s.WinVersion = VersionText(version & 0xFF, (version >> 8) & 0xFF);
  s.DosVersion = VersionText((version >> 24) & 0xFF, (version >> 16) & 0xFF);

  const std::uint32_t flags = info.WinFlags();
  s.Coprocessor = flags & win::wf::Fpu ? texts.CoprocessorPresent : texts.CoprocessorAbsent;
  // Each test that finds its bit overwrites the text, so the lowest class named wins.
  if (flags & win::wf::Cpu486) s.CPU = texts.Processor486;
  if (flags & win::wf::Cpu386) s.CPU = "386";
  if (flags & win::wf::Cpu286) s.CPU = "286";

  s.FreeMemory = std::to_string(info.FreeMemory() / 1024) + std::string(texts.FreeMemoryUnit);
  s.FreeResources = std::to_string(info.FreeResources()) + "%";
  // Truncating toward zero turns the -1 of a missing drive into 0.
  s.FreeDisk = "C: " + std::to_string(info.FreeDisk() / 1048576) + std::string(texts.FreeDiskUnit);
  return s;
}

std::string AboutCaption(std::string_view prefix, std::string_view productName) {
  return win::ToShortString(std::string(prefix) + std::string(productName));
}

}  // namespace vespra::about
