#pragma once
// How pictures become the pixels of a connection's default screen: through the channel masks of
// a TrueColor visual, or through the dialogs' sixteen colours allocated in the default colour map
// of any other visual.
#include <optional>
#include <string>
#include <vector>

#include "platform/display/x11/PixelFormat.h"
#include "platform/display/x11/Xlib.h"

namespace vespra::display {

struct TScreenFormat {
  Visual* ScreenVisual = nullptr;
  int Depth = 0;
  TPixelFormat Pixels;
  bool Native = false;                   // the server's pixels are ours as they stand (32 bits)
  std::vector<unsigned long> Allocated;  // colours allocated in the default colour map
};

// The default screen's format; nullopt, with the reason, on a screen the backend cannot draw on
// (a colour map with no room for the sixteen colours). `name` is the display's, for the reason.
std::optional<TScreenFormat> ChooseScreenFormat(const TXlib& xlib, Display* connection,
                                                const std::string& name, std::string& error);
// Gives back what the format allocated, on a connection that still works.
void FreeScreenFormat(const TXlib& xlib, Display* connection, const TScreenFormat& format);

}  // namespace vespra::display
