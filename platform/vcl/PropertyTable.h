#pragma once
// Per-class property tables: what a stored layout may set on a component, by name.
//
// Each class defines a static table that names its parent class's table, so a lookup walks up
// the class chain. Setters get the value and the reader (for handlers, pictures and fixups):
//
//   const TPropertyTable& TButton::PropertyTable() {
//     static const TPropertyTable table(&TControl::PropertyTable(), {
//       Property<TButton>("Default", [](TButton& b, const TLayoutValue& v, TLayoutReader&) {
//         b.SetDefault(v.AsBoolean()); }),
//       Property<TButton>("OnClick", [](TButton& b, const TLayoutValue& v, TLayoutReader& r) {
//         b.OnClick = r.Handler<TNotifyEvent>(v); }),
//     });
//     return table;
//   }
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/vcl/LayoutValue.h"

namespace vespra::vcl {

class TComponent;
class TLayoutReader;

struct TPropertyInfo {
  std::string_view Name;  // may be dotted: "Font.Height"; a literal, as the tables are static
  std::function<void(TComponent& self, const TLayoutValue& value, TLayoutReader& reader)> Set;
};

// A property of class C; the setter is only called on components of class C or derived.
template <class C, class F>
TPropertyInfo Property(std::string_view name, F setter) {
  return {name, [setter](TComponent& self, const TLayoutValue& v, TLayoutReader& r) {
            setter(static_cast<C&>(self), v, r);
          }};
}

class TPropertyTable {
 public:
  TPropertyTable(const TPropertyTable* parent, std::initializer_list<TPropertyInfo> entries)
      : Parent_(parent), Entries_(entries) {}
  // The property of this class or of an ancestor; names compare case-insensitively, as layouts do.
  const TPropertyInfo* Find(std::string_view name) const;

 private:
  const TPropertyTable* Parent_;
  std::vector<TPropertyInfo> Entries_;
};

}  // namespace vespra::vcl
