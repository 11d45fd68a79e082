/*
 * Keeps one process-wide pointer to a borrowed machine and falls back to a Linux one while it is
 * null.
 */
#include "about/AboutSystemInfo.h"

namespace vespra::about {

namespace {

const win::ISystemInfo* Installed = nullptr;

}  // namespace

void SetAboutSystemInfo(const win::ISystemInfo* info) { Installed = info; }

const win::ISystemInfo& AboutSystemInfo() {
  static const win::TLinuxSystemInfo real;
  return Installed != nullptr ? *Installed : real;
}

}  // namespace vespra::about
