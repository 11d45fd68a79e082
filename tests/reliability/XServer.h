#pragma once
// A private Xvfb for the display faults: it picks its own display number (-displayfd), may
// demand a cookie (-auth), and can be killed at any moment, as a crashed server would go.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vespra::reliability {

class TXvfb {
 public:
  explicit TXvfb(std::vector<std::string> extraArgs = {}) {
    int fds[2];
    if (pipe(fds) != 0) return;
    Pid_ = fork();
    if (Pid_ == 0) {
      close(fds[0]);
      const int devnull = open("/dev/null", O_RDWR);
      dup2(devnull, 0), dup2(devnull, 1), dup2(devnull, 2);
      // -noreset: a server that resets when its last client leaves refuses a connection made
      // during the reset.
      std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen",
                                       "0", "1024x768x24", "-nolisten", "tcp", "-noreset"};
      args.insert(args.end(), extraArgs.begin(), extraArgs.end());
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execvp("Xvfb", argv.data());
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    pollfd fd{fds[0], POLLIN, 0};
    while (poll(&fd, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) Name_ = ":" + number;
    else Kill();
  }
  ~TXvfb() { Kill(); }
  TXvfb(const TXvfb&) = delete;
  TXvfb& operator=(const TXvfb&) = delete;

  bool Running() const { return Pid_ > 0 && !Name_.empty(); }
  const std::string& Name() const { return Name_; }

  void Kill() {
    if (Pid_ > 0) {
      kill(Pid_, SIGKILL);
      waitpid(Pid_, nullptr, 0);
    }
    Pid_ = -1;
  }

  // A shell command against this server; its output, and its exit status in `status`.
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
    return Run("timeout 60 xdotool search --sync --onlyvisible --name '" + name +
               "' | head -n 1");
  }

 private:
  pid_t Pid_ = -1;
  std::string Name_;
};

inline bool HaveProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace vespra::reliability
