#pragma once
// fontconfig, opened the first time a family is not found directly. The dialogs' own families
// never need it, and loading it with the XML parser it depends on cost every start a fifth of a
// millisecond.
#include <optional>
#include <string>

#include "platform/gfx/FaceResolver.h"

namespace vespra::gfx::detail {

// The scalable face fontconfig's current configuration matches to the family and style, trying
// the generic sans family after the named one; nullopt when fontconfig is not installed, does
// not start or matches nothing.
std::optional<TResolvedFace> FontconfigMatch(const std::string& family, bool bold, bool italic);

}  // namespace vespra::gfx::detail
