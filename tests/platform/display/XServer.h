#pragma once
// Fixtures for tests on a real X server: a private Xvfb, child programs whose output is read
// line by line, and shell commands run against that server. Every wait has a generous limit so
// that a broken build fails instead of hanging; none of them measures anything.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace vespra::display::testing {

inline bool HaveProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process with its stdout on a pipe.
class TChild {
 public:
  TChild() = default;
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;
  ~TChild() { Kill(); }

  // Starts argv with the given extra environment ("NAME=value"); false when it cannot start.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    Pid_ = fork();
    if (Pid_ < 0) return false;
    if (Pid_ == 0) {
      dup2(out[1], 1);
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0 && !getenv("VESPRA_TEST_VERBOSE")) dup2(devnull, 2);
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    close(out[1]);
    Out_ = out[0];
    return true;
  }

  // The next line of output (without its newline), or nullopt at the end or after timeoutMs.
  std::optional<std::string> ReadLine(int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
      if (const auto nl = Buffer_.find('\n'); nl != std::string::npos) {
        std::string line = Buffer_.substr(0, nl);
        Buffer_.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (Out_ < 0 || left.count() <= 0) return std::nullopt;
      pollfd fd{Out_, POLLIN, 0};
      if (poll(&fd, 1, int(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t n = read(Out_, chunk, sizeof chunk);
      if (n <= 0) {
        close(Out_);
        Out_ = -1;
        continue;
      }
      Buffer_.append(chunk, std::size_t(n));
    }
  }

  // Reads lines until one equals `line`; every line read is appended to `seen`.
  bool ReadUntil(const std::string& line, std::vector<std::string>* seen = nullptr, int timeoutMs = 10000) {
    while (auto l = ReadLine(timeoutMs)) {
      if (seen) seen->push_back(*l);
      if (*l == line) return true;
    }
    return false;
  }

  // The exit status (or 128 + signal), or nullopt if it is still running after timeoutMs.
  std::optional<int> Wait(int timeoutMs = 10000) {
    if (Pid_ <= 0) return Status_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
      int status = 0;
      const pid_t r = waitpid(Pid_, &status, WNOHANG);
      if (r == Pid_) {
        Pid_ = -1;
        Status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return Status_;
      }
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      usleep(10000);
    }
  }

  void Kill() {
    if (Pid_ > 0) {
      kill(Pid_, SIGKILL);
      waitpid(Pid_, nullptr, 0);
      Pid_ = -1;
    }
    if (Out_ >= 0) close(Out_);
    Out_ = -1;
  }

  pid_t Pid() const { return Pid_; }

 private:
  pid_t Pid_ = -1;
  int Out_ = -1;
  std::string Buffer_;
  std::optional<int> Status_;
};

// A private X server on a display number of its own choosing (-displayfd).
class TXvfb {
 public:
  ~TXvfb() { Stop(); }

  // Starts the server with a screen of the given depth (24, or 16 to try pixel conversion) and
  // any further arguments (for example -auth FILE, for a server that demands a cookie).
  bool Start(int depth = 24, const std::vector<std::string>& extraArgs = {}) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    Pid_ = fork();
    if (Pid_ < 0) return false;
    if (Pid_ == 0) {
      close(fds[0]);
      const int devnull = open("/dev/null", O_RDWR);
      dup2(devnull, 0), dup2(devnull, 1), dup2(devnull, 2);
      // -noreset: without it the server resets whenever its last client leaves, and a test's
      // helper (xdotool, xwd) that leaves just as the program under test connects makes that
      // connection fail.
      std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                       "1024x768x" + std::to_string(depth), "-nolisten", "tcp", "-noreset"};
      args.insert(args.end(), extraArgs.begin(), extraArgs.end());
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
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
    if (number.empty()) {
      Stop();
      return false;
    }
    Name_ = ":" + number;
    return true;
  }

  // Ends the server at once, the way a crash or a killed session would.
  void Stop() {
    if (Pid_ > 0) {
      kill(Pid_, SIGKILL);
      waitpid(Pid_, nullptr, 0);
    }
    Pid_ = -1;
  }

  const std::string& Name() const { return Name_; }

  // Runs a shell command with DISPLAY set to this server; its stdout.
  std::string Run(const std::string& command, int* status = nullptr) const {
    std::string output;
    FILE* p = popen(("DISPLAY=" + Name_ + " " + command + " 2>/dev/null").c_str(), "r");
    if (!p) return output;
    char chunk[4096];
    std::size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, p)) > 0) output.append(chunk, n);
    const int s = pclose(p);
    if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return output;
  }

 private:
  pid_t Pid_ = -1;
  std::string Name_;
};

}  // namespace vespra::display::testing
