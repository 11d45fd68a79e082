#pragma once
// The published fields and methods of a form class: what its stored layout binds by name.
//
// A form class returns one static table, built before any layout is read:
//
//   const TPublishedTable& TForm1::Published() const {
//     static const TPublishedTable table = TPublish<TForm1>::Table({
//         TPublish<TForm1>::Field("Edit1", &TForm1::Edit1),
//         TPublish<TForm1>::Method("FormCreate", &TForm1::FormCreate),
//         TPublish<TForm1>::Method("FormKeyPress", &TForm1::FormKeyPress),
//     });
//     return table;
//   }
//
// A field receives the component of the same name (its class must fit the field's type); a
// method is bound to an event whose type has the same arguments (`void Name(TObject*)` fits
// TNotifyEvent, `void Name(TObject*, char&)` fits TKeyPressEvent, and so on).
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/vcl/TComponent.h"

namespace vespra::vcl {

// The names are literals or other text that lives as long as the program, as the tables are static.
struct TPublishedField {
  std::string_view Name;
  // Stores `value` in the field of `form`; false when the component's class does not fit.
  std::function<bool(TComponent& form, TComponent* value)> Set;
};

struct TPublishedMethod {
  std::string_view Name;
  // Sets `*event`, a std::function of the type `eventType` names, to call the method on `form`;
  // false when the method's arguments do not fit that type.
  std::function<bool(TComponent& form, const std::type_info& eventType, void* event)> Bind;
};

class TPublishedTable {
 public:
  TPublishedTable() = default;
  TPublishedTable(std::vector<TPublishedField> fields, std::vector<TPublishedMethod> methods)
      : Fields_(std::move(fields)), Methods_(std::move(methods)) {}
  // Names compare case-insensitively.
  const TPublishedField* FindField(std::string_view name) const;
  const TPublishedMethod* FindMethod(std::string_view name) const;

 private:
  std::vector<TPublishedField> Fields_;
  std::vector<TPublishedMethod> Methods_;
};

template <class Form>
struct TPublish {
  // One line of a form's table: a field or a method. It holds its one item in place, so that
  // making the table allocates nothing but the table's own two lists.
  struct TEntry {
    std::optional<TPublishedField> Field;
    std::optional<TPublishedMethod> Method;
  };

  template <class C>
  static TEntry Field(std::string_view name, C* Form::*member) {
    TPublishedField f{name, [member](TComponent& form, TComponent* value) {
                        C* typed = dynamic_cast<C*>(value);
                        if (value && !typed) return false;
                        static_cast<Form&>(form).*member = typed;
                        return true;
                      }};
    return {std::move(f), std::nullopt};
  }

  template <class... A>
  static TEntry Method(std::string_view name, void (Form::*method)(A...)) {
    using TEvent = std::function<void(A...)>;
    TPublishedMethod m{name, [method](TComponent& form, const std::type_info& eventType, void* event) {
                         if (eventType != typeid(TEvent)) return false;
                         Form* self = &static_cast<Form&>(form);
                         *static_cast<TEvent*>(event) = [self, method](A... args) {
                           (self->*method)(std::forward<A>(args)...);
                         };
                         return true;
                       }};
    return {std::nullopt, std::move(m)};
  }

  static TPublishedTable Table(std::initializer_list<TEntry> entries) {
    std::vector<TPublishedField> fields;
    std::vector<TPublishedMethod> methods;
    fields.reserve(entries.size());
    methods.reserve(entries.size());
    for (const TEntry& e : entries) {
      if (e.Field) fields.push_back(*e.Field);
      if (e.Method) methods.push_back(*e.Method);
    }
    return TPublishedTable(std::move(fields), std::move(methods));
  }
};

}  // namespace vespra::vcl
