/*
 * Finds the settings file and reads it, handing on the reader's text and error; without a path
 * both stay empty.
 */
#include "cli/UserSettings.h"

#include "platform/win/Profile.h"

namespace vespra::cli {

TUserSettings ReadUserSettings() {
  TUserSettings settings;
  settings.Path = win::WinIniPath();
  if (!settings.Path) return settings;
  win::TSettingsFileText file = win::ReadSettingsFile(*settings.Path);
  settings.Text = std::move(file.Text);
  settings.Error = std::move(file.Error);
  return settings;
}

}  // namespace vespra::cli
