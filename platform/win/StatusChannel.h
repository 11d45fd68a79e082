#pragma once
// How a host names the status channel to the library (see picker/StatusLine.h for what the
// library does with it): the variable, and its value "<descriptor>:<device>:<inode>", the last
// two being what fstat says of the pipe. The library reads the value, the vespra command and the
// test hosts make it; it is here, in the layer both stand on, because the command links nothing
// of the picker.
#include <sys/stat.h>

#include <optional>
#include <string>

namespace vespra::win {

// The name of the variable.
inline constexpr const char* kStatusChannelVariable = "VESPRA_STATUS_FD";

// The value that names the pipe open on `fd` as a status channel, or nullopt when fstat fails
// on it. `number` is the descriptor the pipe has in the process that loads the library, when
// that is not `fd` (a child that gets the pipe as another descriptor).
inline std::optional<std::string> StatusChannelValue(int fd, std::optional<int> number = std::nullopt) {
  struct stat st{};
  if (fstat(fd, &st) != 0) return std::nullopt;
  return std::to_string(number.value_or(fd)) + ":" +
         std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(st.st_ino));
}

}  // namespace vespra::win
