#include "platform/display/x11/AttachedWindow.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/win/AttachChannel.h"

namespace vespra::display {
namespace {

std::optional<unsigned long> TakeAttachedWindow() {
  const char* value = std::getenv(win::kAttachWindowVariable);
  if (!value) return std::nullopt;
  const std::optional<unsigned long> window = win::AttachedWindowOf(value, long(getpid()));
  // A value meant for another process belongs to whoever set it.
  if (window) unsetenv(win::kAttachWindowVariable);
  return window;
}

// Taken while the library loads, before any call: the command sets the variable only around
// loading the library.
const std::optional<unsigned long> kAttached = TakeAttachedWindow();

}  // namespace

std::optional<unsigned long> AttachedWindow() { return kAttached; }

}  // namespace vespra::display
