/*
 * Hands a parsed value to property setters in the type they ask for. The accessors check Kind
 * before using Integer or Text, and a mismatch ends in Fail, which throws with the value's line.
 * Sets are split lazily: AsSet only wraps the text, and the iterator cuts out one element per
 * step.
 */
#include "platform/vcl/LayoutValue.h"

#include <climits>

#include "platform/vcl/Errors.h"
#include "platform/vcl/Text.h"
#include "platform/win/Trim.h"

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

// Accepts -1073741824 to 1073741823, half the int range, so the sum or difference of two results
// still fits an int.
int TLayoutValue::AsInt() const { return int(AsInteger(INT_MIN / 2, INT_MAX / 2)); }

// For "biSystemMenu, fsBold" this gives "biSystemMenu", then "fsBold" without its leading blank;
// with no comma left, find's npos makes substr take the whole rest.
std::string_view TSetElements::TIterator::operator*() const { return win::Trim(Rest_.substr(0, Rest_.find(','))); }

TSetElements::TIterator& TSetElements::TIterator::operator++() {
  const std::size_t comma = Rest_.find(',');
  // An empty rest is what the end sentinel tests for, so the last element must leave nothing
  // behind.
  Rest_ = comma == std::string_view::npos ? std::string_view() : Rest_.substr(comma + 1);
  return *this;
}

std::string_view TLayoutValue::AsString() const {
  if (Kind != TKind::String) Fail(std::string("expected a string, found ") + KindName(Kind));
  return Text;
}

bool TLayoutValue::AsBoolean() const {
  if (Kind == TKind::Identifier) {
    if (SameText(Text, "True")) return true;
    if (SameText(Text, "False")) return false;
  }
  // Integers and quoted strings land here too: neither 1 nor 'True' counts as a boolean.
  Fail("expected True or False");
}

std::string_view TLayoutValue::AsIdentifier() const {
  if (Kind != TKind::Identifier) Fail(std::string("expected an identifier, found ") + KindName(Kind));
  return Text;
}

TSetElements TLayoutValue::AsSet() const {
  if (Kind != TKind::Set) Fail(std::string("expected a set, found ") + KindName(Kind));
  return TSetElements(Text);
}

}  // namespace vespra::vcl
