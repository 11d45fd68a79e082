#pragma once
// The classes a stored layout may create, by name. The class library registers its own controls;
// other classes register themselves before a layout that names them is read:
//
//   RegisterComponentClass<TCalendar>("TCalendar");  // at start-up, or from a static object:
//   static const TClassRegistrar<TCalendar> registrar("TCalendar");
//
// A registered class needs a constructor taking its owner (TComponent*).
#include <functional>
#include <memory>
#include <string_view>

namespace vespra::vcl {

class TComponent;

// Makes a component whose owner is to be `owner` (the caller hands it over: InsertComponent).
using TComponentFactory = std::function<std::unique_ptr<TComponent>(TComponent* owner)>;

// Registers (or replaces) a class. Names compare case-insensitively.
void RegisterClassFactory(std::string_view className, TComponentFactory factory);
// The factory of a class, or null when no such class is registered.
const TComponentFactory* FindClassFactory(std::string_view className);

template <class C>
void RegisterComponentClass(std::string_view className) {
  RegisterClassFactory(className, [](TComponent* owner) -> std::unique_ptr<TComponent> {
    return std::make_unique<C>(owner);
  });
}

template <class C>
struct TClassRegistrar {
  explicit TClassRegistrar(std::string_view className) { RegisterComponentClass<C>(className); }
};

}  // namespace vespra::vcl
