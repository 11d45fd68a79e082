#pragma once
// Where a framebuffer's pixels live. A new picture is zero, and is then painted over whole, so
// its memory is never zeroed a second time in the library: it comes zeroed from the C library or
// the system. A large picture's pages are mapped all at once (on Linux), since one fault for each
// of them costs some two microseconds here, most of a 2x dialog's first paint.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace vespra::gfx {

// Zeroed memory for `count` pixels, or null; freed with FreePixels and the same count.
std::uint32_t* AllocatePixels(std::size_t count);
void FreePixels(std::uint32_t* pixels, std::size_t count);

// The allocator of a framebuffer's pixel vector: its memory is zero already, so a pixel made
// without a value is left as it is.
template <typename T>
class TPixelAllocator {
 public:
  static_assert(sizeof(T) == sizeof(std::uint32_t));
  using value_type = T;

  TPixelAllocator() = default;
  template <typename U>
  TPixelAllocator(const TPixelAllocator<U>&) {}

  T* allocate(std::size_t count) {
    if (std::uint32_t* pixels = AllocatePixels(count)) return reinterpret_cast<T*>(pixels);
    throw std::bad_alloc();
  }
  void deallocate(T* pixels, std::size_t count) {
    FreePixels(reinterpret_cast<std::uint32_t*>(pixels), count);
  }

  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename... TArgs>
  void construct(U* at, TArgs&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<TArgs>(args)...);
  }

  template <typename U>
  bool operator==(const TPixelAllocator<U>&) const {
    return true;
  }
};

}  // namespace vespra::gfx
