#pragma once
// Keys of WIN.INI set for one test, with WriteProfileString, the interface a host's settings go
// through; what was there before is put back, the last key first, when the object goes. Every
// program in the prefix reads WIN.INI: the tests that set keys hold the CTest lock "win.ini".
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win/win32/WinApi.h"

namespace vespra::test {

class TWinIniKeys {
 public:
  ~TWinIniKeys() {
    for (auto it = Saved_.rbegin(); it != Saved_.rend(); ++it)
      WriteProfileStringA(it->Section.c_str(), it->Key.c_str(), it->Value ? it->Value->c_str() : nullptr);
  }
  void Set(const std::string& section, const std::string& key, const char* value) {
    char old[1024];
    // A default that no real value has tells an absent key from an empty one.
    GetProfileStringA(section.c_str(), key.c_str(), "\x01", old, sizeof old);
    Saved_.push_back({section, key, std::string(old) == "\x01" ? std::nullopt : std::optional<std::string>(old)});
    ASSERT_TRUE(WriteProfileStringA(section.c_str(), key.c_str(), value)) << key;
  }

 private:
  struct TSaved {
    std::string Section, Key;
    std::optional<std::string> Value;
  };
  std::vector<TSaved> Saved_;
};

}  // namespace vespra::test
