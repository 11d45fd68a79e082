// Choosing the backend. Each call opens a fresh display: the class library opens one for each
// outermost modal run, so a headless script is read afresh from the environment every time.
#include <cstdlib>

#include "platform/display/Display.h"
#include "platform/display/NativeDisplay.h"
#include "platform/display/ScaleSetting.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/Excerpt.h"

namespace vespra::display {

std::unique_ptr<IDisplay> OpenDisplay(std::string& error) {
  error.clear();
  const char* backend = std::getenv("VESPRA_BACKEND");
  if (backend && std::string_view(backend) == "headless") {
    auto display = std::make_unique<THeadlessDisplay>(gfx::TSize{1024, 768}, RequestedScale().value_or(gfx::TScale{}));
    const char* input = std::getenv("VESPRA_INPUT");
    std::string why;
    if (input && !display->AddScript(input, &why)) {
      error = "bad input script: " + why;
      return nullptr;
    }
    return display;
  }
  if (backend && *backend && std::string_view(backend) != kNativeBackendName) {
    error = "unknown display backend '" + win::Excerpt(backend) + "' (VESPRA_BACKEND is headless or " +
            kNativeBackendName + ")";
    return nullptr;
  }
  return OpenNativeDisplay(error);
}

}  // namespace vespra::display
