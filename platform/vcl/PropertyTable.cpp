#include "platform/vcl/PropertyTable.h"

#include "platform/vcl/Text.h"

namespace vespra::vcl {

const TPropertyInfo* TPropertyTable::Find(std::string_view name) const {
  for (const TPropertyTable* t = this; t; t = t->Parent_)
    for (const TPropertyInfo& p : t->Entries_)
      // Most names differ in length: that is looked at before a call.
      if (p.Name.size() == name.size() && SameText(p.Name, name)) return &p;
  return nullptr;
}

}  // namespace vespra::vcl
