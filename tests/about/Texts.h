#pragma once
// Expected texts are built from pieces of the edition's texts and the test's own.
#include <string>
#include <string_view>

namespace vespra::test {

inline std::string S(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
  return std::string(a) + std::string(b) + std::string(c);
}

}  // namespace vespra::test
