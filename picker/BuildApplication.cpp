/*
 * Fills a new application object in a fixed order and hands its ownership to the caller.
 */
#include "picker/BuildApplication.h"

namespace vespra::picker {

std::unique_ptr<vcl::TApplication> BuildApplication(const editions::TEdition& edition,
                                                    const vcl::TServices& services) {
  auto application = std::make_unique<vcl::TApplication>(services);
  application->SetShowHint(true);
  application->AddResources(edition.Resources);
  application->AddResources(editions::CommonResources());
  // Follows both AddResources calls because the picture is looked up by name in what they added.
  application->SetIcon(application->LoadPicture("MAINICON"));
  return application;
}

}  // namespace vespra::picker
