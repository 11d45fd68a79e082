#include "platform/win/Profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win/CodePage.h"
#include "platform/win/Excerpt.h"
#include "platform/win/FileKind.h"
#include "platform/win/Trim.h"

namespace vespra::win {
namespace {

// Names compare without regard to ASCII case only; other bytes compare as they stand, so a name
// never matches differently under another locale.
std::string Fold(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string ToCp1252(std::string_view text) {
  if (!IsValidUtf8(text)) return std::string(text);
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  return Utf8ToCp1252(text);
}

}  // namespace

TIniProfile TIniProfile::FromText(std::string_view raw) {
  TIniProfile profile;
  const std::string text = ToCp1252(raw);
  std::string_view rest = text;
  std::optional<std::string> section;
  while (!rest.empty()) {
    const std::size_t eol = rest.find('\n');
    std::string_view line = Trim(rest.substr(0, eol));
    rest = eol == std::string_view::npos ? std::string_view{} : rest.substr(eol + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // A section line without its closing bracket is malformed and changes nothing; what follows
      // the bracket (a comment, say) is ignored.
      const std::size_t close = line.find(']');
      if (close == std::string_view::npos) continue;
      section = Fold(Trim(line.substr(1, close - 1)));
      continue;
    }
    const std::size_t eq = line.find('=');
    if (!section || eq == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    std::string_view value = Trim(line.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    profile.Entries_.push_back({*section, Fold(key), std::string(value)});
  }
  return profile;
}

TIniProfile TIniProfile::FromFile(const std::string& path, std::string* error) {
  TSettingsFileText file = ReadSettingsFile(path);
  if (error) *error = std::move(file.Error);
  return FromText(file.Text);
}

const std::string* TIniProfile::Find(std::string_view section, std::string_view key) const {
  const std::string s = Fold(Trim(section)), k = Fold(Trim(key));
  for (const TEntry& e : Entries_)
    if (e.Section == s && e.Key == k) return &e.Value;
  return nullptr;
}

std::string TIniProfile::GetProfileString(std::string_view section, std::string_view key,
                                          std::string_view defaultValue,
                                          std::size_t bufferSize) const {
  const std::string* value = Find(section, key);
  std::string_view text = value ? std::string_view(*value) : defaultValue;
  // The buffer holds a C string: a NUL byte in the file ends the value there, so that no NUL
  // reaches a separator or a layout.
  text = text.substr(0, text.find('\0'));
  // The buffer keeps one byte for the terminating NUL.
  const std::size_t room = bufferSize == 0 ? 0 : bufferSize - 1;
  return std::string(text.substr(0, room));
}

int TIniProfile::GetProfileInt(std::string_view section, std::string_view key,
                               int defaultValue) const {
  const std::string* value = Find(section, key);
  if (!value) return defaultValue;
  std::string_view s = *value;
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  long long n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > INT_MAX) {
      n = static_cast<long long>(INT_MAX) + 1;  // held here; the sign picks the end below
      break;
    }
  }
  if (negative) return n > INT_MAX ? INT_MIN : static_cast<int>(-n);
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

TSettingsFileText ReadSettingsFile(const std::string& path) {
  TSettingsFileText file;
  const auto fail = [&](const std::string& why) {
    file.Text.clear();
    file.Error = "cannot read " + Excerpt(path) + ": " + why;
  };
  // O_NONBLOCK: opening a FIFO must not wait for a writer (nor a device for its carrier); for a
  // regular file it changes nothing.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT) fail(std::strerror(errno));
    return file;
  }
  struct stat st{};
  if (fstat(fd, &st) != 0) {
    fail(std::strerror(errno));
  } else if (!S_ISREG(st.st_mode)) {
    fail(std::string("it is ") + FileKind(st.st_mode) + ", not a regular file");
  } else if (static_cast<std::uintmax_t>(st.st_size) > kMaxSettingsFileSize) {
    fail("it is larger than 1 MiB, too large for a settings file");
  } else {
    // The size is checked again while reading: the file may grow meanwhile.
    char chunk[16384];
    for (;;) {
      const ssize_t n = read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        fail(std::strerror(errno));
        break;
      }
      if (n == 0) break;
      file.Text.append(chunk, static_cast<std::size_t>(n));
      if (file.Text.size() > kMaxSettingsFileSize) {
        fail("it is larger than 1 MiB, too large for a settings file");
        break;
      }
    }
  }
  close(fd);
  return file;
}

std::optional<std::string> WinIniPathFrom(const char* vespraWinIni, const char* xdgConfigHome,
                                          const char* home) {
  if (vespraWinIni && *vespraWinIni) return std::string(vespraWinIni);
  if (xdgConfigHome && xdgConfigHome[0] == '/')
    return std::string(xdgConfigHome) + "/vespra/win.ini";
  if (home && *home) return std::string(home) + "/.config/vespra/win.ini";
  return std::nullopt;
}

std::optional<std::string> WinIniPath() {
  const char* home = std::getenv("HOME");
  std::string fromPasswd;
  if (!home || !*home) {
    // Without HOME the password database still knows the user's home directory.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
      fromPasswd = found->pw_dir;
    home = fromPasswd.c_str();
  }
  return WinIniPathFrom(std::getenv("VESPRA_WIN_INI"), std::getenv("XDG_CONFIG_HOME"), home);
}

TIniProfile LoadUserProfile() {
  const std::optional<std::string> path = WinIniPath();
  if (!path) return {};
  std::string error;
  TIniProfile profile = TIniProfile::FromFile(*path, &error);
  if (!error.empty())
    std::fprintf(stderr, "vespra: %s; the date settings take their defaults\n", error.c_str());
  return profile;
}

}  // namespace vespra::win
