#pragma once
// One value of a stored layout, as the parser read it. Property setters turn it into what the
// property holds through the As* accessors, which throw EReadError naming the line when the value
// has the wrong kind or is out of range.
#include <cstdint>
#include <string>
#include <vector>

namespace vespra::vcl {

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

  // Throws EReadError "line N: <what>".
  [[noreturn]] void Fail(const std::string& what) const;
};

}  // namespace vespra::vcl
