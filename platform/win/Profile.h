#pragma once
// The Windows international settings came from WIN.INI. On Linux they come from a file of the same
// shape that the user writes: by default ~/.config/vespra/win.ini. The profile is read once, at
// load, and never written.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vespra::win {

class IProfile {
 public:
  virtual ~IProfile() = default;
  // The value of `key` in `section`, or `defaultValue` when the key is absent, as GetProfileString
  // copies it into a buffer of `bufferSize` bytes: at most bufferSize - 1 characters (so a buffer
  // of 2 bytes reads one character, and a buffer of 0 or 1 bytes reads nothing). A key present
  // with an empty value gives an empty text, not the default. Texts are code page 1252 bytes.
  virtual std::string GetProfileString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue,
                                       std::size_t bufferSize) const = 0;
  // The value of `key` in `section` read as a decimal number, as GetProfileInt reads it:
  // `defaultValue` when the key is absent; otherwise the leading digits of the value (after an
  // optional sign), 0 when there are none, held within the range of int.
  virtual int GetProfileInt(std::string_view section, std::string_view key,
                            int defaultValue) const = 0;
};

// A profile held in memory, parsed from the text of a WIN.INI-style file.
//
// Lines are "[section]" or "key=value"; lines that start with ';' are comments. Section and key
// names match without regard to (ASCII) case. Blanks (spaces and tabs) around names and values are
// dropped, and a value in double quotes keeps what stands inside them, blanks included. A line that
// is neither a section, a comment nor a key with a name, and any key before the first section, is
// skipped. A section that appears more than once holds the keys of all its parts; a key that
// appears more than once in a section keeps its first value, as on Windows.
//
// The text is taken as UTF-8 when it is valid UTF-8 (a leading byte-order mark is dropped), each
// character converted to code page 1252, with "?" for a character the code page lacks; otherwise
// its bytes are taken as code page 1252 as they stand.
class TIniProfile final : public IProfile {
 public:
  TIniProfile() = default;
  static TIniProfile FromText(std::string_view text);
  // Reads the file at `path` with ReadSettingsFile. A file that is missing or is not read gives
  // an empty profile, so every key takes its default; it is never fatal. When `error` is given,
  // it is set to ReadSettingsFile's reason, or cleared.
  static TIniProfile FromFile(const std::string& path, std::string* error = nullptr);

  std::string GetProfileString(std::string_view section, std::string_view key,
                               std::string_view defaultValue,
                               std::size_t bufferSize) const override;
  int GetProfileInt(std::string_view section, std::string_view key,
                    int defaultValue) const override;

 private:
  struct TEntry {
    std::string Section;  // folded to lower case
    std::string Key;      // folded to lower case
    std::string Value;    // code page 1252
  };
  const std::string* Find(std::string_view section, std::string_view key) const;
  std::vector<TEntry> Entries_;
};

// A settings file is a few lines; anything larger than this is not one, and is not read.
inline constexpr std::size_t kMaxSettingsFileSize = 1024 * 1024;

struct TSettingsFileText {
  std::string Text;   // the file's bytes; empty when it is missing or was not read
  std::string Error;  // why a file that is there was not read, naming it; else empty
};

// The one way a settings file is read, by the library's load and by the command alike. Only a
// regular file is read (a symbolic link to one counts): it is opened without blocking and without
// becoming the controlling terminal, checked with fstat before the first read, and read only when
// it holds at most kMaxSettingsFileSize bytes. Anything else (a FIFO, with or without a writer, a
// device such as /dev/zero or a terminal, a directory, a file over the cap) is not read, and says
// so in Error; so a load never waits on the file and never takes more memory than the cap. A
// file that does not exist is no error.
TSettingsFileText ReadSettingsFile(const std::string& path);

// Where the settings file lives: $VESPRA_WIN_INI when it is set and not empty; else
// $XDG_CONFIG_HOME/vespra/win.ini when XDG_CONFIG_HOME is an absolute path (the XDG rule ignores a
// relative one); else $HOME/.config/vespra/win.ini (the home directory from the password database
// when HOME is unset or empty). nullopt when none of these is known. The arguments are the values
// of the three variables, null when unset.
std::optional<std::string> WinIniPathFrom(const char* vespraWinIni, const char* xdgConfigHome,
                                          const char* home);
// The same, from this process's environment.
std::optional<std::string> WinIniPath();
// The profile of this user: the file at WinIniPath(), or an empty profile when there is none. A
// file that is there but cannot be read is said in one line on standard error, so that the user
// learns why the settings were not taken.
TIniProfile LoadUserProfile();

}  // namespace vespra::win
