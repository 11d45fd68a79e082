#pragma once
// A named block of bytes compiled into a deliverable: stored layouts, pictures, the icon.
#include <span>
#include <string_view>

namespace vespra::win {

struct TResource {
  std::string_view Name;
  std::string_view Bytes;
};

// Finds a resource by name (names compare exactly); empty when it is not in the table.
inline std::string_view FindResourceBytes(std::span<const TResource> table, std::string_view name) {
  for (const TResource& r : table)
    if (r.Name == name) return r.Bytes;
  return {};
}

}  // namespace vespra::win
