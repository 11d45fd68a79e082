#pragma once
// The window of another program that the dialogs are to stay above, when the `vespra` command
// was asked to attach them to one (platform/win/AttachChannel.h). It is taken from the
// environment while the library loads, once.
#include <optional>

namespace vespra::display {

std::optional<unsigned long> AttachedWindow();

}  // namespace vespra::display
