#include "platform/vcl/ClassRegistry.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/vcl/TBitBtn.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/Text.h"

namespace vespra::vcl {

namespace {

// Orders names by their capitals, so that names SameText finds equal are one key, and finds a
// name without making a key of it.
struct TLessText {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
      if (a[i] == b[i]) continue;
      const unsigned char x = UpperCp1252(a[i]), y = UpperCp1252(b[i]);
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};

using TRegistry = std::map<std::string, TComponentFactory, TLessText>;

TRegistry& Registry() {
  // The class library's own controls are always there; registering them here rather than from
  // static objects keeps them even when the linker drops an object file nobody else names.
  static TRegistry registry = [] {
    TRegistry r;
    auto add = [&r]<class C>(std::string_view name, C*) {
      r.emplace(name, [](TComponent* owner) -> std::unique_ptr<TComponent> { return std::make_unique<C>(owner); });
    };
    add("TButton", static_cast<TButton*>(nullptr));
    add("TBitBtn", static_cast<TBitBtn*>(nullptr));
    add("TEdit", static_cast<TEdit*>(nullptr));
    add("TLabel", static_cast<TLabel*>(nullptr));
    add("TPanel", static_cast<TPanel*>(nullptr));
    add("TImage", static_cast<TImage*>(nullptr));
    return r;
  }();
  return registry;
}

}  // namespace

void RegisterClassFactory(std::string_view className, TComponentFactory factory) {
  Registry().insert_or_assign(std::string(className), std::move(factory));
}

const TComponentFactory* FindClassFactory(std::string_view className) {
  auto& r = Registry();
  auto it = r.find(className);
  return it == r.end() ? nullptr : &it->second;
}

}  // namespace vespra::vcl
