#pragma once
// The one way an application object for an edition is made: by the library's load, with the real
// services, and by every test of the dialogs, with fakes.
#include <memory>

#include "editions/Edition.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TServices.h"

namespace vespra::picker {

// The application object of `edition` on `services` (not owned; it must outlive the
// application): the edition's layouts with the pictures both editions share as its resources,
// MAINICON as its icon, hints on. It opens no display.
std::unique_ptr<vcl::TApplication> BuildApplication(const editions::TEdition& edition,
                                                    const vcl::TServices& services);

}  // namespace vespra::picker
