#pragma once
// An edition's platform texts from the STRINGTABLE resource of its own module.
#include "platform/win/StringTable.h"
#include "platform/win/win32/Module.h"

namespace vespra::win {

// Texts are read as the resource stores them (UTF-16) and given in code page 1252, whatever the
// system's ANSI code page is, so a French text reads the same on every Windows; a character the
// code page lacks becomes "?". As with LoadString into 254 bytes, at most 253 characters.
class TModuleStringTable final : public IStringTable {
 public:
  explicit TModuleStringTable(TModuleHandle module = ThisModule()) : Module_(module) {}
  std::string LoadString(std::uint16_t id) const override;

 private:
  TModuleHandle Module_;
};

}  // namespace vespra::win
