/*
 * Forks and execs a program with pipes on its standard streams, and keeps what it writes in one
 * result. Pump does the reading and the feeding of input; ReadLine, ReadUntil and Wait call it
 * under their own deadlines, so lines handed out earlier are still in the result Wait returns.
 * Start comes first and Wait last: Wait reaps the child, closes the pipes and returns the stored
 * result if called again. A descriptor of -1 means closed throughout.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/win/StatusChannel.h"

extern char** environ;

namespace vespra::test {

std::string TChildResult::Describe() const {
  std::string s;
  if (!Started) return "not started: " + Error;
  if (TimedOut)
    s = "hung and was killed";
  else if (Signal)
    s = "killed by signal " + std::to_string(Signal) + " (" + strsignal(Signal) + ")";
  else
    s = "exited with " + std::to_string(ExitCode);
  // Keeps the end, where the last message stands: of 2500 bytes, the first 500 are dropped.
  std::string tail = Err.size() > 2000 ? Err.substr(Err.size() - 2000) : Err;
  return s + "; stderr: [" + tail + "]";
}

std::vector<std::string> TChildResult::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(Out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

namespace {

// The environment of the child; `statusChannel`, when given, is the value that names its status
// pipe.
std::vector<std::string> BuildEnvironment(const TChildOptions& options,
                                          const std::optional<std::string>& statusChannel) {
  // Later writes to the map win: the inherited environment, then Env's changes, then the status
  // channel.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // Splits at the first "=" only, so "A=b=c" becomes the name "A" with the value "b=c".
    auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : options.Env) {
    if (value)
      env[name] = *value;
    else
      env.erase(name);
  }
  if (statusChannel) env[win::kStatusChannelVariable] = *statusChannel;
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

bool TChild::Start(const std::vector<std::string>& argv, const TChildOptions& options) {
  Options_ = options;
  Result_ = {};
  TChildResult& r = Result_;
  int in[2], out[2], err[2], status[2] = {-1, -1};
  // With close-on-exec the child keeps only the copies dup2 makes, which lack the flag. If it
  // inherited the write end of its own input, it would never see that input end.
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC) ||
      (options.Status == TStatusChannel::Pipe && pipe2(status, O_CLOEXEC))) {
    r.Error = std::string("pipe: ") + strerror(errno);
    return false;
  }
  // Nobody reads such an output: its read end is closed before the child exists.
  if (options.Output == TOutput::ReaderGone) CloseFd(out[0]);
  // Everything the child needs is prepared before fork, so the child only execs.
  // The status pipe is descriptor 3 in the child, and named by its identity, as the library
  // takes it.
  std::optional<std::string> statusChannel;
  if (status[1] >= 0) statusChannel = win::StatusChannelValue(status[1], 3);
  std::vector<std::string> envStrings = BuildEnvironment(options, statusChannel);
  std::vector<char*> envp, args;
  // These pointers lead into envStrings, which must stay unchanged until the exec; the same holds
  // for args and argCopy.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (auto& s : argCopy) args.push_back(s.data());
  args.push_back(nullptr);
  const int devnull =
      options.Errors == TErrorOutput::Discard ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;

  const pid_t pid = fork();
  if (pid < 0) {
    r.Error = std::string("fork: ") + strerror(errno);
    return false;
  }
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(devnull >= 0 ? devnull : err[1], 2);
    if (status[1] >= 0) dup2(status[1], 3);
    setpgid(0, 0);  // its own group, so that killing it also ends anything it started
    // Started as a shell starts a program, whatever this process ignores (Wait ignores SIGPIPE).
    signal(SIGPIPE, SIG_DFL);
    if (!options.Dir.empty() && chdir(options.Dir.c_str()) != 0) _exit(126);
    // The PATH searched is this process's own, not one set in Env. A failed exec still counts as
    // Started and shows as exit code 127, a failed chdir as 126.
    execvpe(args[0], args.data(), envp.data());
    const char msg[] = "exec failed\n";
    (void)!write(2, msg, sizeof msg - 1);
    _exit(127);
  }
  r.Started = true;
  Pid_ = pid;
  Waited_ = false;
  Read_ = Written_ = 0;
  // The parent must drop its copies of the child's ends: while it held a write end, reading would
  // never reach the end and Wait would run to its limit.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (status[1] >= 0) close(status[1]);
  if (devnull >= 0) close(devnull);
  In_ = in[1];
  Out_ = out[0];
  Err_ = err[0];
  StatusPipe_ = status[0];
  if (Options_.Input == TInput::Silent) {
    // Kept open and never written until the child has ended (CloseAll).
  } else if (Options_.Stdin.empty()) {
    CloseFd(In_);
  } else {
    // A blocking write larger than the room in the pipe could stall here while the child is itself
    // stuck on a full output pipe.
    fcntl(In_, F_SETFL, O_NONBLOCK);
  }
  return true;
}

TChild::~TChild() {
  Kill();
  CloseAll();
}

void TChild::Kill() {
  if (Pid_ <= 0 || Waited_) return;
  // The negative number addresses the whole group; the second kill reaches a child that has not
  // yet run setpgid.
  kill(-Pid_, SIGKILL);
  kill(Pid_, SIGKILL);
  Wait();
}

void TChild::CloseAll() {
  for (int* fd : {&In_, &Out_, &Err_, &StatusPipe_}) CloseFd(*fd);
}

void TChild::Pump(std::chrono::milliseconds timeout) {
  pollfd fds[4];
  int* owners[4];
  std::string* sinks[4];
  int n = 0;
  auto add = [&](int& fd, short events, std::string* sink) {
    if (fd < 0) return;
    fds[n] = {fd, events, 0};
    // Keeps the member's address, so that closing through it sets the member itself to -1.
    owners[n] = &fd;
    sinks[n++] = sink;
  };
  add(Out_, POLLIN, &Result_.Out);
  add(Err_, POLLIN, &Result_.Err);
  add(StatusPipe_, POLLIN, &Result_.Status);
  if (Options_.Input == TInput::Given) add(In_, POLLOUT, nullptr);
  if (n == 0) return;
  // A timeout or an interrupted poll just returns; the callers loop and check their own deadlines.
  if (poll(fds, nfds_t(n), int(std::max<long long>(0, timeout.count()))) <= 0) return;
  char buf[65536];
  for (int i = 0; i < n; ++i) {
    if (!(fds[i].revents & (POLLIN | POLLOUT | POLLHUP | POLLERR))) continue;
    int& fd = *owners[i];
    if (!sinks[i]) {
      // The child's input is written while its output is read, so neither side can block the other.
      const std::string& data = Options_.Stdin;
      const ssize_t k = write(fd, data.data() + Written_, data.size() - Written_);
      if (k > 0) Written_ += std::size_t(k);
      // Closing after the last byte is what gives the child its end of input. If the pipe takes
      // 65536 of 100000 bytes, Written_ is 65536 and the other 34464 wait for later rounds.
      if ((k < 0 && errno != EAGAIN && errno != EINTR) || Written_ == data.size()) CloseFd(fd);
      continue;
    }
    const ssize_t k = read(fd, buf, sizeof buf);
    if (k > 0)
      sinks[i]->append(buf, std::size_t(k));
    else if (k == 0 || (errno != EINTR && errno != EAGAIN))
      CloseFd(fd);
  }
}

std::optional<std::string> TChild::ReadLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const std::string& out = Result_.Out;
    // With Out "ab\ncd" the first call returns "ab" and sets Read_ to 3; "cd" is not handed out
    // without a newline, but stays in Out.
    if (const std::size_t nl = out.find('\n', Read_); nl != std::string::npos) {
      std::string line = out.substr(Read_, nl - Read_);
      Read_ = nl + 1;
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (Out_ < 0 || left.count() <= 0) return std::nullopt;
    Pump(left);
  }
}

bool TChild::ReadUntil(const std::string& line, std::vector<std::string>* seen,
                       std::chrono::milliseconds timeout) {
  // The timeout starts anew for each line, so a child that keeps writing other lines can hold this
  // longer than `timeout`.
  while (auto l = ReadLine(timeout)) {
    if (seen) seen->push_back(*l);
    if (*l == line) return true;
  }
  return false;
}

TChildResult TChild::Wait() {
  TChildResult& r = Result_;
  if (!r.Started || Waited_) return r;
  Waited_ = true;
  // Lets a write to a child that has stopped reading fail with an error, on which Pump closes In_,
  // instead of ending this process. The setting is process-wide and stays after the return.
  signal(SIGPIPE, SIG_IGN);
  const auto deadline = std::chrono::steady_clock::now() + Options_.Limit;
  auto left = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                 std::chrono::steady_clock::now());
  };
  // In_ is left out, so input the child never reads does not delay the end. A process the child
  // started can keep an output open, and the loop then lasts until it closes or the limit passes.
  while (Out_ >= 0 || Err_ >= 0 || StatusPipe_ >= 0) {
    if (left().count() <= 0) {
      r.TimedOut = true;
      break;
    }
    Pump(std::min(left(), std::chrono::milliseconds(1000)));
  }
  int status = 0;
  while (!r.TimedOut) {
    // The output is closed; the child may still be finishing. Give it what is left of the limit.
    if (waitpid(Pid_, &status, WNOHANG) == Pid_) break;
    if (left().count() <= 0)
      r.TimedOut = true;
    else
      usleep(10000);
  }
  if (r.TimedOut) {
    kill(-Pid_, SIGKILL);
    kill(Pid_, SIGKILL);
    waitpid(Pid_, &status, 0);
  }
  CloseAll();
  if (WIFEXITED(status)) r.ExitCode = WEXITSTATUS(status);
  // After a timeout the signal is the one sent above, so Signal stays 0 and TimedOut alone tells
  // the cause.
  if (WIFSIGNALED(status) && !r.TimedOut) r.Signal = WTERMSIG(status);
  return r;
}

TChildResult RunChild(const std::vector<std::string>& argv, const TChildOptions& options) {
  TChild child(argv, options);
  return child.Wait();
}

}  // namespace vespra::test
