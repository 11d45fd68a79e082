/*
 * Forks and execs the driver with a pipe for each stream, then gathers all three in one poll loop
 * before reaping the child. Draining them together matters: reading one to its end first could
 * leave the child blocked on another pipe that had filled up.
 */
#include "DriverRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace vespra::test {

// "a\n\nb\n" gives "a", "", "b": inner empty lines count, a final newline adds none.
std::vector<std::string> TDriverResult::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(Out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TDriverResult RunDriver(const std::vector<std::string>& args,
                        const std::map<std::string, std::optional<std::string>>& env,
                        bool statusDescriptor) {
  int out[2], err[2], status[2];
  if (pipe(out) || pipe(err) || pipe(status)) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (statusDescriptor) {
      dup2(status[1], 3);
      setenv("VESPRA_STATUS_FD", "3", 1);
    } else {
      unsetenv("VESPRA_STATUS_FD");
    }
    for (int fd : {out[0], out[1], err[0], err[1], status[0], status[1]})
      if (fd > 3) close(fd);
    // Applied last, so an entry for VESPRA_STATUS_FD overrides the choice made above.
    for (const auto& [name, value] : env) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    std::vector<char*> argv;
    std::string driver = VESPRA_PICKER_DRIVER;
    argv.push_back(driver.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(driver.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers inherited
    // from the parent.
    _exit(127);
  }
  // While the parent held a write end, read could never report end of file on that pipe.
  close(out[1]);
  close(err[1]);
  close(status[1]);
  TDriverResult result;
  pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {status[0], POLLIN, 0}};
  std::string* sinks[3] = {&result.Out, &result.Err, &result.Status};
  int open = 3;
  while (open > 0) {
    // A guard against a hang, never a measurement: a child still busy after two minutes is
    // stuck, and killing it lets the case fail instead of the whole run.
    const int ready = poll(fds, 3, 120000);
    if (ready == 0) {
      kill(pid, SIGKILL);
      result.Err += "\n[picker_driver killed: no output for two minutes]";
      break;
    }
    if (ready < 0) break;
    for (int k = 0; k < 3; ++k) {
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char chunk[4096];
      const ssize_t n = read(fds[k].fd, chunk, sizeof chunk);
      if (n > 0) {
        sinks[k]->append(chunk, std::size_t(n));
      } else {
        close(fds[k].fd);
        // poll skips negative descriptors, so the slot stays and fds[k] still matches sinks[k].
        fds[k].fd = -1;
        --open;
      }
    }
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  // A child ended by SIGKILL keeps ExitCode at -1 and gets Signal 9.
  if (WIFEXITED(wstatus)) result.ExitCode = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) result.Signal = WTERMSIG(wstatus);
  return result;
}

}  // namespace vespra::test
