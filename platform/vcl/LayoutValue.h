#pragma once
// One value of a stored layout, as the parser read it. Property setters turn it into what the
// property holds through the As* accessors, which throw EReadError naming the line when the value
// has the wrong kind or is out of range.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Text.h"

namespace vespra::vcl {

// An identifier of the format and the value it stands for: the tables of enumeration and set
// names (bsDialog, alClient, fsBold ...).
template <class E>
struct TNamedValue {
  std::string_view Name;
  E Value;
};

struct TLayoutValue {
  enum class TKind {
    Integer,     // 12, -3
    String,      // 'it''s', 'caf'#233, 'a' + 'b'  (code page 1252 once read)
    Identifier,  // True, bsDialog, FormCreate
    Set,         // [biSystemMenu, fsBold]
    Picture,     // { picture 20 20 / rows... }: an inline text picture (platform/gfx/Bitmap.h)
  };
  TKind Kind = TKind::Integer;
  std::int64_t Integer = 0;
  std::string Text;                // String (code page 1252), Identifier, Picture (its text form)
  std::vector<std::string> Items;  // Set: the identifiers, in file order
  int Line = 0;                    // where the value stands, for messages

  std::int64_t AsInteger(std::int64_t lowest, std::int64_t highest) const;
  int AsInt() const;  // any int; for coordinates and sizes
  const std::string& AsString() const;
  bool AsBoolean() const;  // True or False
  const std::string& AsIdentifier() const;
  const std::vector<std::string>& AsSet() const;

  // The entry of `entries` (a table of anything with a Name) that the identifier names, compared
  // without regard to case; EReadError "'<identifier>' is not <what>" when none does.
  template <class Entries>
  const auto& AsEntry(const Entries& entries, std::string_view what) const {
    for (const auto& entry : entries)
      if (SameText(entry.Name, AsIdentifier())) return entry;
    Fail("'" + Text + "' is not " + std::string(what));
  }
  template <class E, std::size_t N>
  E AsEnum(const TNamedValue<E> (&names)[N], std::string_view what) const {
    return AsEntry(names, what).Value;
  }
  // The values of the set's elements joined with |; EReadError "'<element>' is not <what>" for
  // an element that names none of them.
  template <class E, std::size_t N>
  unsigned AsFlags(const TNamedValue<E> (&names)[N], std::string_view what) const {
    unsigned flags = 0;
    for (const std::string& item : AsSet()) {
      const TNamedValue<E>* found = nullptr;
      for (const TNamedValue<E>& n : names)
        if (SameText(n.Name, item)) found = &n;
      if (!found) Fail("'" + item + "' is not " + std::string(what));
      flags |= unsigned(found->Value);
    }
    return flags;
  }

  // Throws EReadError "line N: <what>".
  [[noreturn]] void Fail(const std::string& what) const;
};

}  // namespace vespra::vcl
