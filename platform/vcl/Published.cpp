/*
 * Looks up published fields and methods by name with a linear, case-insensitive scan, so the first
 * of two equal names wins and null means not found.
 */
#include "platform/vcl/Published.h"

#include "platform/vcl/Text.h"

namespace vespra::vcl {

const TPublishedField* TPublishedTable::FindField(std::string_view name) const {
  for (const TPublishedField& f : Fields_)
    if (SameText(f.Name, name)) return &f;
  return nullptr;
}

const TPublishedMethod* TPublishedTable::FindMethod(std::string_view name) const {
  for (const TPublishedMethod& m : Methods_)
    if (SameText(m.Name, name)) return &m;
  return nullptr;
}

}  // namespace vespra::vcl
