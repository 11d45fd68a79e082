#include "platform/win/StringTable.h"

namespace vespra::win {

std::string TStringTable::LoadString(std::uint16_t id) const {
  // LoadString fills a 254-byte buffer, so 253 characters and the terminating NUL.
  constexpr std::size_t kMaxChars = 253;
  for (const TStringEntry& e : Entries_)
    if (e.Id == id) return std::string(e.Text.substr(0, kMaxChars));
  return {};
}

}  // namespace vespra::win
