#pragma once
// Runs a program in a child process, the way every test runs what could take its process down or
// what it must see from outside: the command, a host driving an edition, the window probe, an X
// server, a window manager. The child gets its own environment changes, its output is collected
// (and can be read line by line while it runs), and a child that does not end by itself is
// killed, so a hang shows as a failed case instead of a stuck test run.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vespra::test {

struct TChildResult {
  bool Started = false;   // false: the program could not be run at all (see Error)
  bool TimedOut = false;  // killed after the limit
  int ExitCode = -1;      // when it exited
  int Signal = 0;         // when a signal ended it
  std::string Out, Err;
  // What the library wrote on its status channel (TStatusChannel::Pipe).
  std::string Status;
  std::string Error;

  bool ExitedWith(int code) const {
    return Started && !TimedOut && Signal == 0 && ExitCode == code;
  }
  // One line for a failed expectation: how the child ended and the tail of its standard error.
  std::string Describe() const;
  // The lines of Out.
  std::vector<std::string> Lines() const;
};

// What the child's standard input is: a pipe that gives Stdin and then ends, or a pipe that stays
// open and silent for as long as the child runs (as a terminal nobody types on).
enum class TInput { Given, Silent };

// What the child's standard output is: a pipe collected into Out, or a pipe whose reader has gone
// before the child starts (as when the reader of a pipeline ended first).
enum class TOutput { Collect, ReaderGone };

// What becomes of the child's standard error: collected into Err, or thrown away (a server that
// runs for the whole test and whose chatter nobody reads).
enum class TErrorOutput { Collect, Discard };

// VESPRA_STATUS_FD, the library's status channel: left as the environment (with Env's changes)
// has it, or a pipe on descriptor 3 whose contents land in Status, whatever Env says.
enum class TStatusChannel { AsInherited, Pipe };

struct TChildOptions {
  // Environment changes: a value sets the variable, nullopt removes it. Everything else is
  // inherited from the test process.
  std::map<std::string, std::optional<std::string>> Env{};
  std::string Stdin{};
  TInput Input = TInput::Given;
  std::string Dir{};  // the working folder, or empty for the test's own
  TOutput Output = TOutput::Collect;
  TErrorOutput Errors = TErrorOutput::Collect;
  TStatusChannel Status = TStatusChannel::AsInherited;
  // A guard against hangs, not a measurement: generous, and only ever reported as a hang.
  std::chrono::seconds Limit{120};
};

class TChild {
 public:
  TChild() = default;
  TChild(const std::vector<std::string>& argv, const TChildOptions& options = {}) {
    Start(argv, options);
  }
  // A child still running is killed.
  ~TChild();
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  // Starts argv; argv[0] is looked up on PATH when it holds no "/". False when it cannot start.
  bool Start(const std::vector<std::string>& argv, const TChildOptions& options = {});
  int Pid() const { return Pid_; }

  // The next line the child wrote on standard output, without its newline; nullopt at the end of
  // its output or when no line comes within `timeout`.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads lines until one equals `line`; every line read is appended to `seen`.
  bool ReadUntil(const std::string& line, std::vector<std::string>* seen = nullptr,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Waits until the child has ended, killing it when the limit (counted from now) passes.
  TChildResult Wait();
  // Ends the child at once, as a crash would, and waits for it.
  void Kill();

 private:
  // Moves what is ready between the pipes and the buffers, waiting at most `timeout`.
  void Pump(std::chrono::milliseconds timeout);
  void CloseAll();

  TChildOptions Options_;
  TChildResult Result_;
  std::size_t Read_ = 0;     // how much of Out ReadLine has handed out
  std::size_t Written_ = 0;  // how much of Stdin the child has been given
  int Pid_ = -1;
  int In_ = -1, Out_ = -1, Err_ = -1, StatusPipe_ = -1;
  bool Waited_ = false;
};

TChildResult RunChild(const std::vector<std::string>& argv, const TChildOptions& options = {});

}  // namespace vespra::test
