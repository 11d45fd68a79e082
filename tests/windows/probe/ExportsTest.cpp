// A host's view of an edition DLL, on the probe DLLs that carry the editions' module-definition
// files: loaded by name from the program's folder, CALEND found by name and by ordinal 1 (the
// same function), WEP by name and by ordinal 2, and both called with the calling convention a
// host declares. In the 32-bit build a mismatch there would leave the stack unbalanced and the
// arguments read from the wrong places, which the echoed text shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/win/win32/WinApi.h"

namespace vespra::test {
namespace {

using TCalend = char*(WINAPI*)(char*, std::uint16_t, std::uint16_t);
using TWep = std::int16_t(WINAPI*)(std::int16_t);

class TLoadedModule {
 public:
  explicit TLoadedModule(const char* name) : Module_(LoadLibraryA(name)) {}
  ~TLoadedModule() {
    if (Module_) FreeLibrary(Module_);
  }
  TLoadedModule(const TLoadedModule&) = delete;
  TLoadedModule& operator=(const TLoadedModule&) = delete;
  HMODULE Get() const { return Module_; }
  FARPROC ByName(const char* name) const { return GetProcAddress(Module_, name); }
  FARPROC ByOrdinal(WORD ordinal) const { return GetProcAddress(Module_, MAKEINTRESOURCEA(ordinal)); }

 private:
  HMODULE Module_;
};

template <typename F>
F As(FARPROC p) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(p));
}

class ExportsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ExportsTest, CalendAndWepAreFoundByNameAndByOrdinal) {
  TLoadedModule dll(GetParam());
  ASSERT_NE(dll.Get(), nullptr) << GetParam() << " did not load, error " << GetLastError();
  ASSERT_NE(dll.ByName("CALEND"), nullptr);
  EXPECT_EQ(dll.ByName("CALEND"), dll.ByOrdinal(1));
  ASSERT_NE(dll.ByName("WEP"), nullptr);
  EXPECT_EQ(dll.ByName("WEP"), dll.ByOrdinal(2));
  // No decorated name is exported next to the plain one, and nothing at a third ordinal.
  EXPECT_EQ(dll.ByName("_CALEND@12"), nullptr);
  EXPECT_EQ(dll.ByName("CALEND@12"), nullptr);
  EXPECT_EQ(dll.ByOrdinal(3), nullptr);
}

TEST_P(ExportsTest, CalendTakesItsArgumentsInOrderAndReturnsTheBuffer) {
  TLoadedModule dll(GetParam());
  ASSERT_NE(dll.Get(), nullptr);
  for (WORD ordinal : {WORD(0), WORD(1)}) {
    const auto calend = As<TCalend>(ordinal ? dll.ByOrdinal(ordinal) : dll.ByName("CALEND"));
    ASSERT_NE(calend, nullptr);
    char buffer[256] = "12/25/97";
    // Called many times through the pointer: with callee and caller disagreeing on who removes
    // the arguments, the stack would drift by 8 or 12 bytes a call and the run would crash.
    char* result = nullptr;
    for (int i = 0; i < 1000; ++i) {
      std::snprintf(buffer, sizeof buffer, "12/25/97");
      result = calend(buffer, 257, 256);
    }
    EXPECT_EQ(result, buffer);
    EXPECT_EQ(std::string(buffer), "probe 257 256 [12/25/97] wep=0");
  }
}

TEST_P(ExportsTest, WepReturnsOneAndRunsOncePerCall) {
  TLoadedModule dll(GetParam());
  ASSERT_NE(dll.Get(), nullptr);
  const auto wep = As<TWep>(dll.ByOrdinal(2));
  const auto calend = As<TCalend>(dll.ByOrdinal(1));
  ASSERT_NE(wep, nullptr);
  EXPECT_EQ(wep(0), 1);
  char buffer[256] = "";
  calend(buffer, 0, 0);
  EXPECT_EQ(std::string(buffer), "probe 0 0 [] wep=1");
}

INSTANTIATE_TEST_SUITE_P(Editions, ExportsTest, ::testing::Values("VESPRAUS.DLL", "VESPRAFR.DLL"),
                         [](const auto& info) { return std::string(info.param).substr(0, 8); });

}  // namespace
}  // namespace vespra::test
