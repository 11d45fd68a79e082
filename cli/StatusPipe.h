#pragma once
// The pipe on which the library says how the call ended (see platform/win/StatusChannel.h).
#include <optional>
#include <string>

namespace vespra::cli {

class TStatusPipe {
 public:
  TStatusPipe() = default;
  TStatusPipe(const TStatusPipe&) = delete;
  TStatusPipe& operator=(const TStatusPipe&) = delete;
  ~TStatusPipe();

  // Makes the pipe, both ends close-on-exec so that no program started meanwhile keeps it, and
  // returns the value of VESPRA_STATUS_FD that names its write end; nullopt when no pipe can be
  // made (errno says why).
  std::optional<std::string> Open();
  // Closes the write end and returns all that was written.
  std::string Drain();

 private:
  void Close();
  int Read_ = -1;
  int Write_ = -1;
};

}  // namespace vespra::cli
