#pragma once
// The scale of an X screen when the user asked for none with VESPRA_SCALE: what the desktop says.
#include <string_view>

#include "platform/gfx/Scale.h"

namespace vespra::display {

// The Xft.dpi resource of the screen's resources (the RESOURCE_MANAGER text that xrdb and the
// desktops set) divided by 96; else GDK_SCALE (`gdkScale`, may be null), the whole-number scale
// GTK programs take; else 1. Rounded to a quarter and held to 1 to 4; values that are not
// numbers are passed over.
gfx::TScale ScreenScale(std::string_view resources, const char* gdkScale);

}  // namespace vespra::display
