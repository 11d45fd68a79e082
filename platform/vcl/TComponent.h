#pragma once
// The root of everything a stored layout can create: a name, an owner that destroys it, and the
// components it owns in turn.
#include <memory>
#include <string>
#include <string_view>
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
  // The owner, when given, takes ownership at once and destroys the component with itself.
  explicit TComponent(TComponent* AOwner);
  // Destroys the owned components, last created first, and leaves the owner's list.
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
  void Adopt(TComponent* child);
  void Release(TComponent* child);

  std::string Name_;
  TComponent* Owner_ = nullptr;
  std::vector<std::unique_ptr<TComponent>> Components_;
  unsigned State_ = 0;
};

}  // namespace vespra::vcl
