#pragma once
// How much memory this process holds resident, as the soak and the driver report it.
#include <cstdlib>
#include <fstream>
#include <string>

namespace vespra::test {

// VmRSS of /proc/self/status, in kB; -1 when it cannot be read.
inline long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

}  // namespace vespra::test
