#pragma once
// Runs the picker driver in a child process with its own environment, collecting its standard
// output and error and what the library wrote to its status descriptor (fd 3 in the child).
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vespra::test {

struct TDriverResult {
  int ExitCode = -1;  // -1 when a signal ended it
  int Signal = 0;
  std::string Out, Err, Status;
  // The output's lines.
  std::vector<std::string> Lines() const;
};

// `env`: a value sets the variable, nullopt removes it; the rest is inherited. When
// `statusDescriptor` is set, VESPRA_STATUS_FD=3 names a pipe whose contents land in Status;
// otherwise the variable is removed.
TDriverResult RunDriver(const std::vector<std::string>& args,
                        const std::map<std::string, std::optional<std::string>>& env,
                        bool statusDescriptor = true);

}  // namespace vespra::test
