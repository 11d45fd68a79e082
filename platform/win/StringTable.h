#pragma once
// The library's own string table: the platform texts of its edition, looked up by id.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vespra::win {

// One text of a string table: code page 1252 bytes.
struct TStringEntry {
  std::uint16_t Id;
  std::string_view Text;
};

class IStringTable {
 public:
  virtual ~IStringTable() = default;
  // The text of an id, as LoadString gives it into a 254-byte buffer: at most 253 characters;
  // an empty text when the id is missing.
  virtual std::string LoadString(std::uint16_t id) const = 0;
};

// A string table over a fixed list of entries (an edition's texts, or a test's).
class TStringTable final : public IStringTable {
 public:
  explicit TStringTable(std::span<const TStringEntry> entries) : Entries_(entries) {}
  std::string LoadString(std::uint16_t id) const override;

 private:
  std::span<const TStringEntry> Entries_;
};

}  // namespace vespra::win
