#include "platform/vcl/ClassRegistry.h"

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

struct TKey {
  std::string Upper;
  explicit TKey(std::string_view name) {
    for (char c : name) Upper.push_back(UpperCp1252(c));
  }
  bool operator<(const TKey& o) const { return Upper < o.Upper; }
};

std::map<TKey, TComponentFactory>& Registry() {
  // The class library's own controls are always there; registering them here rather than from
  // static objects keeps them even when the linker drops an object file nobody else names.
  static std::map<TKey, TComponentFactory> registry = [] {
    std::map<TKey, TComponentFactory> r;
    auto add = [&r]<class C>(std::string_view name, C*) {
      r[TKey(name)] = [](TComponent* owner) -> std::unique_ptr<TComponent> { return std::make_unique<C>(owner); };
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
  Registry()[TKey(className)] = std::move(factory);
}

const TComponentFactory* FindClassFactory(std::string_view className) {
  auto& r = Registry();
  auto it = r.find(TKey(className));
  return it == r.end() ? nullptr : &it->second;
}

}  // namespace vespra::vcl
