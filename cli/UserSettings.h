#pragma once
// The settings file the library reads at load, read here the same way, so that the command can
// read --date exactly as the library will and can build a private copy with another layout.
#include <cstddef>
#include <optional>
#include <string>

namespace vespra::cli {

struct TUserSettings {
  std::optional<std::string> Path;  // where the library looks; nullopt when no place is known
  std::string Text;                 // the file's bytes; empty when it is missing or unreadable
  std::string Error;                // why a file that is there could not be read; else empty
};

// A settings file is a few lines; anything larger than this is not one.
inline constexpr std::size_t kMaxSettingsFileSize = 1024 * 1024;

// Reads the file at win::WinIniPath(). Only a regular file is read, opened without blocking (a
// FIFO named there must not stop the command), and at most kMaxSettingsFileSize bytes of it; a
// missing file is no error.
TUserSettings ReadUserSettings();

}  // namespace vespra::cli
