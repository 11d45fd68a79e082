#include "cli/UserSettings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/Profile.h"

namespace vespra::cli {
namespace {

// The file's bytes, or an empty text and the reason.
std::string ReadRegularFile(const std::string& path, std::string* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT) *error = "cannot read " + path + ": " + std::strerror(errno);
    return {};
  }
  std::string text;
  struct stat st{};
  if (fstat(fd, &st) != 0) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    *error = "cannot read " + path + ": not a regular file";
  } else {
    char chunk[16384];
    for (;;) {
      const ssize_t n = read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *error = "cannot read " + path + ": " + std::strerror(errno);
        text.clear();
        break;
      }
      if (n == 0) break;
      text.append(chunk, static_cast<std::size_t>(n));
      if (text.size() > kMaxSettingsFileSize) {
        *error = "cannot read " + path + ": larger than 1 MiB";
        text.clear();
        break;
      }
    }
  }
  close(fd);
  return text;
}

}  // namespace

TUserSettings ReadUserSettings() {
  TUserSettings settings;
  settings.Path = win::WinIniPath();
  if (settings.Path) settings.Text = ReadRegularFile(*settings.Path, &settings.Error);
  return settings;
}

}  // namespace vespra::cli
