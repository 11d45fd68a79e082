#pragma once
// An edition DLL as a host loads it: by its file name, from the program's folder (the first
// place LoadLibrary looks), with CALEND and WEP found by name or by ordinal and called through
// the types vespra.h gives them.
#include <string>

#include "include/vespra.h"
#include "platform/win/win32/WinApi.h"

namespace vespra::test {

enum class TLookup { ByName, ByOrdinal };

class TEditionDll {
 public:
  // `edition` is "US" or "FR": VESPRAUS.DLL or VESPRAFR.DLL.
  explicit TEditionDll(const std::string& edition)
      : Name_("VESPRA" + edition + ".DLL"), Module_(LoadLibraryA(Name_.c_str())) {}
  ~TEditionDll() {
    if (Module_) FreeLibrary(Module_);
  }
  TEditionDll(const TEditionDll&) = delete;
  TEditionDll& operator=(const TEditionDll&) = delete;

  bool Loaded() const { return Module_ != nullptr; }
  const std::string& Name() const { return Name_; }
  HMODULE Module() const { return Module_; }

  TCalendFunction Calend(TLookup lookup) const { return As<TCalendFunction>(Find(lookup, "CALEND", 1)); }
  TWepFunction Wep(TLookup lookup) const { return As<TWepFunction>(Find(lookup, "WEP", 2)); }
  FARPROC Find(TLookup lookup, const char* name, WORD ordinal) const {
    if (!Module_) return nullptr;
    return GetProcAddress(Module_, lookup == TLookup::ByName ? name : MAKEINTRESOURCEA(ordinal));
  }

 private:
  template <typename F>
  static F As(FARPROC p) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(p));
  }

  std::string Name_;
  HMODULE Module_;
};

}  // namespace vespra::test
