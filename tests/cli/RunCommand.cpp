/*
 * Merges the requested variables into a copy of the current environment, forks, and executes the
 * program with both output streams redirected into pipes. The parent drains the two pipes together
 * until each reports end of file or the deadline passes, and only then reaps the child.
 */
#include "RunCommand.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vespra::testing {

TRunResult RunCommand(const TRunSpec& run) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : run.Env) {
    if (value) env[name] = *value;
    else env.erase(name);
  }
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
  std::vector<char*> envp, argv;
  // These pointers aim into envStrings, which must be complete by now: a later push_back could
  // move its strings.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = run.Argv;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);

  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(out[1]);
    close(err[0]);
    close(err[1]);
    if (!run.Dir.empty() && chdir(run.Dir.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    // _exit keeps the child from flushing stdio buffers copied from the parent.
    _exit(127);
  }
  // While the parent held a write end, read could never report end of file and the loop would run
  // to its deadline.
  close(out[1]);
  close(err[1]);
  TRunResult result;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.Out, &result.Err};
  int open = 2;
  const std::time_t deadline = std::time(nullptr) + 600;
  while (open > 0) {
    // The one-second limit wakes the loop for the deadline check even when the child stays silent.
    const int r = poll(fds, 2, 1000);
    if (r < 0 && errno == EINTR) continue;
    if (std::time(nullptr) > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, so the other pipe can be drained alone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace vespra::testing
