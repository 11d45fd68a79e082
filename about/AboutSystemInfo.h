#pragma once
// The machine that the about dialog describes. Each run of the dialog asks it afresh. The real
// machine is used unless another has been installed: the library may install its own at load,
// and tests install a fake.
#include "platform/win/SystemInfo.h"

namespace vespra::about {

// Installs `info` (not owned; it must outlive every later run) for every later run of the about
// dialog; null goes back to the real machine.
void SetAboutSystemInfo(const win::ISystemInfo* info);
// The machine in use now.
const win::ISystemInfo& AboutSystemInfo();

}  // namespace vespra::about
