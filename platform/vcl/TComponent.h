#pragma once
// The root of everything a stored layout can create: a name, an owner that destroys it, and the
// components it owns in turn.
//
// A component has one owner, and only the owner destroys it: with itself, or earlier through
// DestroyComponent. Owned components are made through their owner's Create (or handed to it with
// InsertComponent), which takes them over once their constructor has finished, so that a
// constructor that fails leaves nothing behind in the owner.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vcl/Events.h"
#include "platform/vcl/PropertyTable.h"

namespace vespra::vcl {

enum TComponentStateFlag : unsigned {
  csLoading = 1u << 0,     // its stored layout is being read
  csDestroying = 1u << 1,  // its destructor runs
};

class TComponent : public TObject {
 public:
  // `AOwner` is the component that is to own this one (null: none); it takes this one over in
  // Create or InsertComponent. Until then the owner only lends its name space (names are unique
  // among an owner's components).
  explicit TComponent(TComponent* AOwner);
  // Destroys the owned components, last created first.
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // The class name that stored layouts use ("TButton", "TForm1").
  virtual std::string_view ClassName() const { return "TComponent"; }

  const std::string& Name() const { return Name_; }
  // A name is empty or an identifier, unique among the owner's components (case-insensitive);
  // anything else throws EInvalidOperation. Naming never changes a caption.
  void SetName(std::string_view name);

  TComponent* Owner() const { return Owner_; }
  int ComponentCount() const { return int(Components_.size()); }
  TComponent* Components(int index) const { return Components_.at(std::size_t(index)).get(); }
  TComponent* FindComponent(std::string_view name) const;  // an owned component, by name

  // Makes a C owned by this component: C's constructor gets this component as its owner and
  // `args` after it.
  template <class C, class... A>
  C* Create(A&&... args) {
    auto component = std::make_unique<C>(this, std::forward<A>(args)...);
    C* made = component.get();
    InsertComponent(std::move(component));
    return made;
  }
  // Takes over a component made with this one as its owner; returns it.
  TComponent* InsertComponent(std::unique_ptr<TComponent> component);
  // Destroys one of this component's own components now (nothing when it owns no such one).
  void DestroyComponent(TComponent& component);

  unsigned ComponentState() const { return State_; }
  bool Loading() const { return (State_ & csLoading) != 0; }

  // The properties a stored layout may set on this class (see PropertyTable.h).
  static const TPropertyTable& PropertyTable();
  virtual const TPropertyTable& Properties() const { return PropertyTable(); }

  // Called by the layout reader: csLoading on while the layout is read, then Loaded() once the
  // whole layout (every component of it) has been read.
  void SetLoading(bool on);
  virtual void Loaded() {}

  // A free integer for the program's own use.
  int Tag = 0;

 protected:
  // Destroys the owned components now, last created first. Subclasses whose parts the owned
  // components still use while they die (controls, forms) call it first in their destructors.
  void DestroyComponents();

 private:
  std::string Name_;
  TComponent* Owner_ = nullptr;
  std::vector<std::unique_ptr<TComponent>> Components_;
  unsigned State_ = 0;
};

}  // namespace vespra::vcl
