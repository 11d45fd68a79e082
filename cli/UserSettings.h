#pragma once
// The settings file the library reads at load, read here the same way (win::ReadSettingsFile),
// so that the command can read --date exactly as the library will and can build a private copy
// with another layout.
#include <optional>
#include <string>

namespace vespra::cli {

struct TUserSettings {
  std::optional<std::string> Path;  // where the library looks; nullopt when no place is known
  std::string Text;                 // the file's bytes; empty when it is missing or not read
  std::string Error;                // why a file that is there was not read; else empty
};

// Reads the file at win::WinIniPath() with win::ReadSettingsFile.
TUserSettings ReadUserSettings();

}  // namespace vespra::cli
