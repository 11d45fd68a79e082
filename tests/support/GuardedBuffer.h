#pragma once
// A caller's 256-byte buffer that ends exactly where readable memory ends: the page after it is
// PROT_NONE, so reading or writing even one byte past byte 256 stops the process at once.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace vespra::test {

class TGuardedBuffer {
 public:
  static constexpr std::size_t Size = 256;

  TGuardedBuffer() {
    Page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* p = mmap(nullptr, 2 * Page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::runtime_error("mmap failed");
    Base_ = static_cast<char*>(p);
    if (mprotect(Base_ + Page_, Page_, PROT_NONE) != 0) throw std::runtime_error("mprotect failed");
    Data_ = Base_ + Page_ - Size;
  }
  ~TGuardedBuffer() { munmap(Base_, 2 * Page_); }
  TGuardedBuffer(const TGuardedBuffer&) = delete;
  TGuardedBuffer& operator=(const TGuardedBuffer&) = delete;

  char* Data() { return Data_; }
  // Fills all 256 bytes with the text, repeated; no NUL anywhere unless the text has one.
  void FillWithout(char c) { std::memset(Data_, c, Size); }
  // Copies the text (at most 256 bytes) and, when it fits, its NUL.
  void Set(std::string_view text) {
    std::memset(Data_, 0, Size);
    std::memcpy(Data_, text.data(), text.size() < Size ? text.size() : Size);
  }
  std::string_view Bytes() const { return {Data_, Size}; }
  // The text up to the first NUL, or all 256 bytes when there is none.
  std::string_view Text() const {
    const void* nul = std::memchr(Data_, 0, Size);
    return {Data_, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - Data_) : Size};
  }

 private:
  std::size_t Page_ = 0;
  char* Base_ = nullptr;
  char* Data_ = nullptr;
};

}  // namespace vespra::test
