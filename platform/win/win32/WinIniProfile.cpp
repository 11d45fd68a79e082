#include "platform/win/win32/WinIniProfile.h"

#include <algorithm>

#include "platform/win/win32/WinApi.h"

namespace vespra::win {
namespace {

constexpr std::size_t kMaxBuffer = 65536;

}  // namespace

std::string TWinIniProfile::GetProfileString(std::string_view section, std::string_view key,
                                             std::string_view defaultValue,
                                             std::size_t bufferSize) const {
  // A buffer of no bytes has no room even for the terminating NUL.
  if (bufferSize == 0) return {};
  const std::string s(section), k(key), d(defaultValue);
  std::string buffer(std::min(bufferSize, kMaxBuffer), '\0');
  const DWORD copied =
      GetProfileStringA(s.c_str(), k.c_str(), d.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  buffer.resize(std::min<std::size_t>(copied, buffer.size() - 1));
  return buffer;
}

int TWinIniProfile::GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const {
  const std::string s(section), k(key);
  // The unsigned result carries a negative value's bits, as the 16-bit interface's signed one did.
  return static_cast<int>(GetProfileIntA(s.c_str(), k.c_str(), defaultValue));
}

}  // namespace vespra::win
