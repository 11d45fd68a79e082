#pragma once
// One value of a stored layout, as the parser read it. Property setters turn it into what the
// property holds through the As* accessors, which throw EReadError naming the line when the value
// has the wrong kind or is out of range.
//
// A value is a view: its text lies in the layout text or in the parsed layout (see
// LayoutReader.h), and lives as long as those do. Setters copy what they keep.
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/vcl/Text.h"

namespace vespra::vcl {

// An identifier of the format and the value it stands for: the tables of enumeration and set
// names (bsDialog, alClient, fsBold ...).
template <class E>
struct TNamedValue {
  std::string_view Name;
  E Value;
};

// The elements of a set value in file order, read off the text between its brackets, which the
// parser has checked to be identifiers separated by commas.
class TSetElements {
 public:
  explicit TSetElements(std::string_view body) : Body_(body) {}

  class TIterator {
   public:
    explicit TIterator(std::string_view rest) : Rest_(rest) {}
    std::string_view operator*() const;
    TIterator& operator++();
    bool operator==(std::default_sentinel_t) const { return Rest_.empty(); }

   private:
    std::string_view Rest_;  // from the current element to the end of the set
  };

  TIterator begin() const { return TIterator(Body_); }
  std::default_sentinel_t end() const { return {}; }

 private:
  std::string_view Body_;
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
  // String (code page 1252), Identifier, Picture (its text form), Set (the elements between the
  // brackets, as written)
  std::string_view Text;
  int Line = 0;  // where the value stands, for messages

  std::int64_t AsInteger(std::int64_t lowest, std::int64_t highest) const;
  int AsInt() const;  // any int; for coordinates and sizes
  std::string_view AsString() const;
  bool AsBoolean() const;  // True or False
  std::string_view AsIdentifier() const;
  TSetElements AsSet() const;

  // The entry of `entries` (a table of anything with a Name) that the identifier names, compared
  // without regard to case; EReadError "'<identifier>' is not <what>" when none does.
  template <class Entries>
  const auto& AsEntry(const Entries& entries, std::string_view what) const {
    const std::string_view name = AsIdentifier();
    for (const auto& entry : entries)
      if (SameText(entry.Name, name)) return entry;
    Fail("'" + std::string(Text) + "' is not " + std::string(what));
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
    for (std::string_view item : AsSet()) {
      const TNamedValue<E>* found = nullptr;
      for (const TNamedValue<E>& n : names)
        if (SameText(n.Name, item)) found = &n;
      if (!found) Fail("'" + std::string(item) + "' is not " + std::string(what));
      flags |= unsigned(found->Value);
    }
    return flags;
  }

  // Throws EReadError "line N: <what>".
  [[noreturn]] void Fail(const std::string& what) const;
};

}  // namespace vespra::vcl
