#pragma once
// The classes a stored layout may create, by name. The class library registers its own controls;
// other classes register themselves before a layout that names them is read:
//
//   RegisterComponentClass<TCalendar>("TCalendar");  // at start-up, or from a static object:
//   static const TClassRegistrar<TCalendar> registrar("TCalendar");
//
// A registered class needs a constructor taking its owner (TComponent*).
#include <functional>
#include <string_view>

namespace vespra::vcl {

class TComponent;

// Creates a component owned by `owner` (the owner destroys it).
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

// Registers (or replaces) a class. Names compare case-insensitively.
void RegisterClassFactory(std::string_view className, TComponentFactory factory);
// The factory of a class, or null when no such class is registered.
const TComponentFactory* FindClassFactory(std::string_view className);

template <class C>
void RegisterComponentClass(std::string_view className) {
  RegisterClassFactory(className, [](TComponent* owner) -> TComponent* { return new C(owner); });
}

template <class C>
struct TClassRegistrar {
  explicit TClassRegistrar(std::string_view className) { RegisterComponentClass<C>(className); }
};

}  // namespace vespra::vcl
