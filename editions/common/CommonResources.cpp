// The pictures that both editions carry byte for byte, embedded from the .pic files beside this
// one: MAINICON, the four step pictures (MONTHNEXT, YEARNEXT, MONTHPREV, YEARPREV), BBCLOSE, BBOK.
#include "editions/Edition.h"

std::span<const vespra::win::TResource> VespraCommonResourceTable();

namespace vespra::editions {

std::span<const win::TResource> CommonResources() { return VespraCommonResourceTable(); }

}  // namespace vespra::editions
