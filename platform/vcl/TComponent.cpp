#include "platform/vcl/TComponent.h"

#include <algorithm>

#include "platform/vcl/Errors.h"
#include "platform/vcl/Text.h"

namespace vespra::vcl {

TComponent::TComponent(TComponent* AOwner) : Owner_(AOwner) {}

TComponent::~TComponent() {
  State_ |= csDestroying;
  DestroyComponents();
}

void TComponent::DestroyComponents() {
  // Last created first, so later components (which may point at earlier ones) go first. Each is
  // out of the list before it dies, so that nothing finds it there while it goes.
  while (!Components_.empty()) {
    std::unique_ptr<TComponent> last = std::move(Components_.back());
    Components_.pop_back();
    last.reset();
  }
}

TComponent* TComponent::InsertComponent(std::unique_ptr<TComponent> component) {
  component->Owner_ = this;
  Components_.push_back(std::move(component));
  return Components_.back().get();
}

void TComponent::DestroyComponent(TComponent& component) {
  auto it = std::find_if(Components_.begin(), Components_.end(),
                         [&component](const std::unique_ptr<TComponent>& c) { return c.get() == &component; });
  if (it == Components_.end()) return;
  std::unique_ptr<TComponent> gone = std::move(*it);
  Components_.erase(it);
  gone.reset();
}

void TComponent::SetName(std::string_view name) {
  if (name == Name_) return;
  if (!name.empty() && !IsIdentifier(name))
    throw EInvalidOperation("'" + std::string(name) + "' is not a valid component name");
  if (!name.empty() && Owner_) {
    TComponent* other = Owner_->FindComponent(name);
    if (other && other != this)
      throw EInvalidOperation("A component named " + std::string(name) + " already exists");
  }
  Name_ = std::string(name);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& c : Components_)
    if (SameText(c->Name_, name)) return c.get();
  return nullptr;
}

void TComponent::SetLoading(bool on) {
  if (on)
    State_ |= csLoading;
  else
    State_ &= ~unsigned(csLoading);
}

const TPropertyTable& TComponent::PropertyTable() {
  // Name is set by the reader from the object line; Tag is the usual free integer.
  static const TPropertyTable table(nullptr, {
      Property<TComponent>("Tag", [](TComponent& c, const TLayoutValue& v, TLayoutReader&) {
        c.Tag = v.AsInt();
      }),
  });
  return table;
}

}  // namespace vespra::vcl
