#include "platform/vcl/PropertyTable.h"

#include "platform/vcl/Published.h"
#include "platform/vcl/Text.h"

namespace vespra::vcl {

const TPropertyInfo* TPropertyTable::Find(std::string_view name) const {
  for (const TPropertyTable* t = this; t; t = t->Parent_)
    for (const TPropertyInfo& p : t->Entries_)
      if (SameText(p.Name, name)) return &p;
  return nullptr;
}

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
