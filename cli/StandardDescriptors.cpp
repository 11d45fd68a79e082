#include "cli/StandardDescriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vespra::cli {

TStandardDescriptors OpenStandardDescriptors() {
  TStandardDescriptors result;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == 1) result.Output = TStandardOutput::WasClosed;
    // The lowest free descriptor is the closed one, since those below it are open by now.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened != fd) {
      if (opened >= 0) close(opened);
      result.Usable = false;
      return result;
    }
  }
  return result;
}

}  // namespace vespra::cli
