#pragma once
// Points the environment at one X server for the display seam's OpenDisplay, which reads it, and
// puts it back as it was afterwards: DISPLAY names the server, VESPRA_BACKEND is unset, and so is
// VESPRA_SCALE, so that windows have the sizes a test gives them.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vespra::test {

class TDisplayEnv {
 public:
  explicit TDisplayEnv(const std::string& name) {
    for (const char* v : {"DISPLAY", "VESPRA_BACKEND", "VESPRA_SCALE"}) {
      const char* old = std::getenv(v);
      Saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
    }
    Set(name);
    unsetenv("VESPRA_BACKEND");
    unsetenv("VESPRA_SCALE");
  }
  ~TDisplayEnv() {
    for (auto& [name, value] : Saved_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }
  TDisplayEnv(const TDisplayEnv&) = delete;
  TDisplayEnv& operator=(const TDisplayEnv&) = delete;

  // Another server from now on.
  void Set(const std::string& name) { setenv("DISPLAY", name.c_str(), 1); }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> Saved_;
};

}  // namespace vespra::test
