#pragma once
// A caller's buffer that ends exactly where readable memory ends: the page after it has no
// access, so reading or writing even one byte past its end stops the program at once. Of any
// size up to a page; CALEND's contract is about 256 bytes.
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/win/win32/WinApi.h"

namespace vespra::test {

class TGuardedBuffer {
 public:
  explicit TGuardedBuffer(std::size_t size = 256) : Size_(size) {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    Page_ = info.dwPageSize;
    if (Size_ > Page_) throw std::invalid_argument("a guarded buffer holds at most a page");
    Base_ = static_cast<char*>(VirtualAlloc(nullptr, 2 * Page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old = 0;
    if (!Base_ || !VirtualProtect(Base_ + Page_, Page_, PAGE_NOACCESS, &old))
      throw std::runtime_error("no guarded memory");
    Data_ = Base_ + Page_ - Size_;
  }
  ~TGuardedBuffer() { VirtualFree(Base_, 0, MEM_RELEASE); }
  TGuardedBuffer(const TGuardedBuffer&) = delete;
  TGuardedBuffer& operator=(const TGuardedBuffer&) = delete;

  char* Data() { return Data_; }
  // Every byte set to `c`: no NUL anywhere unless `c` is one.
  void Fill(char c) { std::memset(Data_, c, Size_); }
  // The text (cut to the buffer) and, when it fits, its NUL; the rest of the buffer zero.
  void Set(std::string_view text) {
    std::memset(Data_, 0, Size_);
    std::memcpy(Data_, text.data(), text.size() < Size_ ? text.size() : Size_);
  }
  std::string_view Bytes() const { return {Data_, Size_}; }
  // The text up to the first NUL, or the whole buffer when there is none.
  std::string_view Text() const {
    const void* nul = std::memchr(Data_, 0, Size_);
    return {Data_, nul ? std::size_t(static_cast<const char*>(nul) - Data_) : Size_};
  }

 private:
  std::size_t Size_;
  std::size_t Page_ = 0;
  char* Base_ = nullptr;
  char* Data_ = nullptr;
};

}  // namespace vespra::test
