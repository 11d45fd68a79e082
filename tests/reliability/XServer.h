#pragma once
// A private Xvfb for the display faults: the display tests' server, started at construction, with
// the few extras these tests use (output without its last newline, waiting for a window).
#include <string>
#include <vector>

#include "tests/platform/display/XServer.h"

namespace vespra::reliability {

using display::testing::HaveProgram;

class TXvfb : public display::testing::TXvfb {
 public:
  explicit TXvfb(const std::vector<std::string>& extraArgs = {}) { Running_ = Start(24, extraArgs); }

  bool Running() const { return Running_; }
  // Ends the server at once, as a crashed server would go.
  void Kill() {
    Stop();
    Running_ = false;
  }

  // A shell command against this server; its output without trailing newlines, and its exit
  // status in `status`.
  std::string Run(const std::string& command, int* status = nullptr) const {
    std::string output = display::testing::TXvfb::Run(command, status);
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
  }

  // Waits (up to a minute, a guard against hangs) until a window named `name` is visible;
  // its id, or empty.
  std::string WaitForWindow(const std::string& name) const {
    return Run("timeout 60 xdotool search --sync --onlyvisible --name '" + name + "' | head -n 1");
  }

 private:
  bool Running_ = false;
};

}  // namespace vespra::reliability
