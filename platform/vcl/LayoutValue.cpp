#include "platform/vcl/LayoutValue.h"

#include <climits>

#include "platform/vcl/Errors.h"
#include "platform/vcl/Text.h"

namespace vespra::vcl {

namespace {
const char* KindName(TLayoutValue::TKind k) {
  switch (k) {
    case TLayoutValue::TKind::Integer: return "an integer";
    case TLayoutValue::TKind::String: return "a string";
    case TLayoutValue::TKind::Identifier: return "an identifier";
    case TLayoutValue::TKind::Set: return "a set";
    case TLayoutValue::TKind::Picture: return "a picture";
  }
  return "a value";
}
}  // namespace

void TLayoutValue::Fail(const std::string& what) const {
  throw EReadError("line " + std::to_string(Line) + ": " + what);
}

std::int64_t TLayoutValue::AsInteger(std::int64_t lowest, std::int64_t highest) const {
  if (Kind != TKind::Integer) Fail(std::string("expected an integer, found ") + KindName(Kind));
  if (Integer < lowest || Integer > highest)
    Fail(std::to_string(Integer) + " is out of range " + std::to_string(lowest) + ".." + std::to_string(highest));
  return Integer;
}

int TLayoutValue::AsInt() const { return int(AsInteger(INT_MIN / 2, INT_MAX / 2)); }

const std::string& TLayoutValue::AsString() const {
  if (Kind != TKind::String) Fail(std::string("expected a string, found ") + KindName(Kind));
  return Text;
}

bool TLayoutValue::AsBoolean() const {
  if (Kind == TKind::Identifier) {
    if (SameText(Text, "True")) return true;
    if (SameText(Text, "False")) return false;
  }
  Fail("expected True or False");
}

const std::string& TLayoutValue::AsIdentifier() const {
  if (Kind != TKind::Identifier) Fail(std::string("expected an identifier, found ") + KindName(Kind));
  return Text;
}

const std::vector<std::string>& TLayoutValue::AsSet() const {
  if (Kind != TKind::Set) Fail(std::string("expected a set, found ") + KindName(Kind));
  return Items;
}

}  // namespace vespra::vcl
