#pragma once
// Runs a program as a child process and collects what it printed and how it ended, so that the
// command is tested exactly as a shell script would use it.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vespra::testing {

struct TRunResult {
  int Exit = -1;  // the exit status, or -1 when the child was killed by a signal
  std::string Out;
  std::string Err;
};

struct TRunSpec {
  std::vector<std::string> Argv;  // Argv[0] is the program's path
  // Variables to set; a value of nullopt removes the variable from the environment.
  std::map<std::string, std::optional<std::string>> Env;
  std::string Dir;  // working folder, or empty for the current one
};

// A child still running after ten minutes is killed, so that a hung dialog fails the test
// instead of the whole run; this is a safety net, not a measure of speed.
TRunResult RunCommand(const TRunSpec& run);

}  // namespace vespra::testing
