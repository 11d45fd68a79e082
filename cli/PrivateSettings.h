#pragma once
// A settings file of the command's own, for one run: made in a folder of its own that only this
// user can enter, and removed with it when the run ends, also when the run is ended by a signal.
#include <memory>
#include <string>
#include <string_view>

namespace vespra::cli {

class TPrivateSettings {
 public:
  // Makes the folder in $TMPDIR (an absolute path) or else /tmp and writes `text` there as
  // win.ini. nullptr and a one-line reason when either cannot be made. One at a time.
  static std::unique_ptr<TPrivateSettings> Create(std::string_view text, std::string* error);

  TPrivateSettings(const TPrivateSettings&) = delete;
  TPrivateSettings& operator=(const TPrivateSettings&) = delete;
  // Removes the file and the folder, and puts back the signal handling it found.
  ~TPrivateSettings();

  const std::string& Path() const { return Path_; }

 private:
  TPrivateSettings(std::string folder, std::string path);
  std::string Folder_;
  std::string Path_;
};

}  // namespace vespra::cli
