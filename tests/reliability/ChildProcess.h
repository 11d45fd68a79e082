#pragma once
// Runs a program in a child process, the way a test runs a case that could take its process down:
// the child gets its own environment changes, its output is collected, and a child that does not
// end by itself is killed, so a hang shows as a failed case instead of a stuck test run.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vespra::reliability {

struct TChildResult {
  bool Started = false;    // false: the program could not be run at all (see Error)
  bool TimedOut = false;   // killed after the limit
  int ExitCode = -1;       // when it exited
  int Signal = 0;          // when a signal ended it
  std::string Out, Err;
  std::string Error;

  bool ExitedWith(int code) const { return Started && !TimedOut && Signal == 0 && ExitCode == code; }
  // One line for a failed expectation: how the child ended and the tail of its standard error.
  std::string Describe() const;
};

struct TChildOptions {
  // Environment changes: a value sets the variable, nullopt removes it. Everything else is
  // inherited from the test process.
  std::map<std::string, std::optional<std::string>> Env;
  std::string Stdin;
  // A guard against hangs, not a measurement: generous, and only ever reported as a hang.
  std::chrono::seconds Limit{120};
};

TChildResult RunChild(const std::vector<std::string>& argv, const TChildOptions& options = {});

// A child that runs while the test does other things (starts a server, kills one). Its output is
// collected by Wait; a child still running when the object goes is killed.
class TChild {
 public:
  TChild(const std::vector<std::string>& argv, const TChildOptions& options = {});
  ~TChild();
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;
  int Pid() const { return Pid_; }
  // Waits until the child has ended (or kills it after the limit, counted from now).
  TChildResult Wait();

 private:
  TChildOptions Options_;
  TChildResult Result_;
  int Pid_ = -1;
  int In_ = -1, Out_ = -1, Err_ = -1;
  bool Waited_ = false;
};

}  // namespace vespra::reliability
