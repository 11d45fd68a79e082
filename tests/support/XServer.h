#pragma once
// A private X server for the tests that need a real one, and shell commands run against it.
// Every wait has a generous limit so that a broken build fails instead of hanging; none of them
// measures anything.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace vespra::test {

inline bool HaveProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Xvfb on a display number of its own choosing (-displayfd).
class TXvfb {
 public:
  TXvfb() = default;
  ~TXvfb() { Stop(); }
  TXvfb(const TXvfb&) = delete;
  TXvfb& operator=(const TXvfb&) = delete;

  // Starts the server with a screen of the given depth (24, or 16 to try pixel conversion) and
  // any further arguments (for example -auth FILE, for a server that demands a cookie). The
  // server writes its display number on its standard output once it is ready.
  bool Start(int depth = 24, const std::vector<std::string>& extraArgs = {}) {
    // -noreset: without it the server resets whenever its last client leaves, and a test's
    // helper (xdotool, xwd) that leaves just as the program under test connects makes that
    // connection fail.
    std::vector<std::string> args = {"Xvfb",      "-displayfd", "1",
                                     "-screen",   "0",          "1024x768x" + std::to_string(depth),
                                     "-nolisten", "tcp",        "-noreset"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    TChildOptions options;
    options.Errors = TErrorOutput::Discard;
    options.Limit = std::chrono::hours(1);
    if (!Server_.Start(args, options)) return false;
    const std::optional<std::string> number = Server_.ReadLine(std::chrono::seconds(30));
    if (!number || number->empty()) {
      Stop();
      return false;
    }
    Name_ = ":" + *number;
    Running_ = true;
    return true;
  }

  bool Running() const { return Running_; }
  // Ends the server at once, the way a crash or a killed session would.
  void Stop() {
    Server_.Kill();
    Running_ = false;
  }

  const std::string& Name() const { return Name_; }

  // Runs a shell command with DISPLAY set to this server; its standard output without the
  // newlines at its end, and its exit status in `status`.
  std::string Run(const std::string& command, int* status = nullptr) const {
    std::string output;
    FILE* p = popen(("DISPLAY=" + Name_ + " " + command + " 2>/dev/null").c_str(), "r");
    if (!p) return output;
    char chunk[4096];
    std::size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, p)) > 0) output.append(chunk, n);
    const int s = pclose(p);
    if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
  }

  // Waits (up to a minute, a guard against hangs) until a window named `name` is visible;
  // its id, or empty.
  std::string WaitForWindow(const std::string& name) const {
    return Run("timeout 60 xdotool search --sync --onlyvisible --name '" + name + "' | head -n 1");
  }

 private:
  TChild Server_;
  std::string Name_;
  bool Running_ = false;
};

}  // namespace vespra::test
