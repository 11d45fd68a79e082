#pragma once
// A folder of the test's own under the system's temporary folder, removed with all it holds when
// the object goes, also where the test took permissions away from what is inside.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vespra::test {

class TTempDir {
 public:
  explicit TTempDir(const std::string& prefix = "vespra-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    Path_ = pattern;
  }
  ~TTempDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(Path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto& e : fs::recursive_directory_iterator(Path_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(Path_, ec);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::filesystem::path& Path() const { return Path_; }
  // The path of `name` inside the folder.
  std::string File(const std::string& name) const { return (Path_ / name).string(); }

 private:
  std::filesystem::path Path_;
};

}  // namespace vespra::test
