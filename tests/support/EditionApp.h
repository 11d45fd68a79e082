#pragma once
// The application object of the edition linked into the test binary, built by the library's own
// wiring, as its load builds it: pass it to THeadlessApp with the edition's strings.
#include <memory>

#include "editions/Edition.h"
#include "picker/BuildApplication.h"
#include "platform/vcl/TServices.h"

namespace vespra::test {

inline std::unique_ptr<vcl::TApplication> EditionApplication(const vcl::TServices& services) {
  return picker::BuildApplication(editions::CurrentEdition(), services);
}

}  // namespace vespra::test
