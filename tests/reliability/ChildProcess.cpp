/*
 * Starts a program with pipes on its three standard streams and turns its end into a result. The
 * constructor forks and keeps the parent's pipe ends; Wait then feeds the input, collects both
 * outputs until they close, and reaps the process. One deadline, set when Wait begins, covers both
 * the reading and the reaping. Past it, the child's whole process group is killed and the result
 * is marked as timed out.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace vespra::reliability {

std::string TChildResult::Describe() const {
  std::string s;
  if (!Started) return "not started: " + Error;
  if (TimedOut) s = "hung and was killed";
  else if (Signal) s = "killed by signal " + std::to_string(Signal) + " (" + strsignal(Signal) + ")";
  else s = "exited with " + std::to_string(ExitCode);
  std::string tail = Err.size() > 2000 ? Err.substr(Err.size() - 2000) : Err;
  return s + "; stderr: [" + tail + "]";
}

namespace {

std::vector<std::string> BuildEnvironment(const TChildOptions& options) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    auto eq = entry.find('=');
    // Only the first '=' splits, so "A=b=c" gives the name A and the value "b=c".
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : options.Env) {
    if (value) env[name] = *value;
    else env.erase(name);
  }
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

}  // namespace

TChild::TChild(const std::vector<std::string>& argv, const TChildOptions& options)
    : Options_(options) {
  TChildResult& r = Result_;
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) {
    r.Error = std::string("pipe: ") + strerror(errno);
    return;
  }
  // Everything the child needs is prepared before fork, so the child only execs.
  std::vector<std::string> envStrings = BuildEnvironment(options);
  std::vector<char*> envp, args;
  // These pointers refer into envStrings, which must stay unchanged until the exec.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (auto& s : argCopy) args.push_back(s.data());
  args.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) {
    r.Error = std::string("fork: ") + strerror(errno);
    return;
  }
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    setpgid(0, 0);  // its own group, so that killing it also ends anything it started
    execve(args[0], args.data(), envp.data());
    const char msg[] = "exec failed\n";
    (void)!write(2, msg, sizeof msg - 1);
    // _exit skips the exit handlers and stdio buffers copied from the parent. A failed exec
    // therefore shows as a started child with exit code 127.
    _exit(127);
  }
  r.Started = true;
  Pid_ = pid;
  // While the parent held its copies of the write ends, reading the outputs would never reach end
  // of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  In_ = in[1];
  Out_ = out[0];
  Err_ = err[0];
}

TChild::~TChild() {
  if (Pid_ > 0 && !Waited_) {
    kill(-Pid_, SIGKILL);
    // Until the child has run setpgid, no group has its number, so the child is also killed
    // directly.
    kill(Pid_, SIGKILL);
    Wait();
  }
}

TChildResult TChild::Wait() {
  TChildResult& r = Result_;
  // A second call returns the stored result, as the process is already reaped and the pipes are
  // closed.
  if (!r.Started || Waited_) return r;
  Waited_ = true;
  const pid_t pid = Pid_;
  // The child's input is written while its output is read, so neither side can block the other.
  std::size_t written = 0;
  int inFd = In_;
  if (Options_.Stdin.empty()) {
    close(inFd);
    inFd = -1;
  } else {
    // POLLOUT promises only some room, so a blocking write of a long input could still stall here.
    fcntl(inFd, F_SETFL, O_NONBLOCK);
  }
  // Without this, writing to a child that has closed its input would end the test process; now
  // write fails with EPIPE.
  signal(SIGPIPE, SIG_IGN);
  auto deadline = std::chrono::steady_clock::now() + Options_.Limit;
  bool outOpen = true, errOpen = true;
  while (outOpen || errOpen) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      r.TimedOut = true;
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      break;
    }
    pollfd fds[3];
    int n = 0;
    int iOut = -1, iErr = -1, iIn = -1;
    if (outOpen) { fds[n] = {Out_, POLLIN, 0}; iOut = n++; }
    if (errOpen) { fds[n] = {Err_, POLLIN, 0}; iErr = n++; }
    if (inFd >= 0) { fds[n] = {inFd, POLLOUT, 0}; iIn = n++; }
    int ready = poll(fds, n, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) break;
    char buf[65536];
    auto drain = [&](int idx, int fd, std::string& sink, bool& open) {
      // A closed pipe may report only POLLHUP; the read then returns 0 and ends that stream.
      if (idx < 0 || !(fds[idx].revents & (POLLIN | POLLHUP | POLLERR))) return;
      ssize_t k = read(fd, buf, sizeof buf);
      if (k > 0) sink.append(buf, static_cast<std::size_t>(k));
      else if (k == 0 || (errno != EINTR && errno != EAGAIN)) open = false;
    };
    drain(iOut, Out_, r.Out, outOpen);
    drain(iErr, Err_, r.Err, errOpen);
    if (iIn >= 0 && (fds[iIn].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t k = write(inFd, Options_.Stdin.data() + written, Options_.Stdin.size() - written);
      if (k > 0) written += static_cast<std::size_t>(k);
      // The child no longer takes input, so the rest counts as written and the pipe is closed
      // below.
      if (k < 0 && errno != EAGAIN && errno != EINTR) written = Options_.Stdin.size();
      if (written == Options_.Stdin.size()) {
        close(inFd);
        inFd = -1;
      }
    }
  }
  if (inFd >= 0) close(inFd);
  close(Out_);
  close(Err_);
  int status = 0;
  if (!r.TimedOut) {
    // The output is closed; the child may still be finishing. Give it what is left of the limit.
    while (true) {
      pid_t w = waitpid(pid, &status, WNOHANG);
      if (w == pid) break;
      if (std::chrono::steady_clock::now() > deadline) {
        r.TimedOut = true;
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
      usleep(10000);
    }
  } else {
    waitpid(pid, &status, 0);
  }
  if (WIFEXITED(status)) r.ExitCode = WEXITSTATUS(status);
  // After a timeout the signal is our own SIGKILL, so Signal stays 0.
  if (WIFSIGNALED(status) && !r.TimedOut) r.Signal = WTERMSIG(status);
  return r;
}

TChildResult RunChild(const std::vector<std::string>& argv, const TChildOptions& options) {
  TChild child(argv, options);
  return child.Wait();
}

}  // namespace vespra::reliability
