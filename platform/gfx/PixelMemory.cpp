#include "platform/gfx/PixelMemory.h"

#include <cstdlib>
#include <limits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vespra::gfx {
namespace {

#if defined(__linux__)
// From this size on, the pixels are a mapping of their own, populated when it is made. The C
// library maps allocations this large too, and leaves their pages to fault in one by one.
constexpr std::size_t kMappedBytes = 64 * 1024;
#endif

}  // namespace

std::uint32_t* AllocatePixels(std::size_t count) {
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(std::uint32_t)) return nullptr;
#if defined(__linux__)
  if (const std::size_t bytes = count * sizeof(std::uint32_t); bytes >= kMappedBytes) {
    void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return pixels == MAP_FAILED ? nullptr : static_cast<std::uint32_t*>(pixels);
  }
#endif
  return static_cast<std::uint32_t*>(std::calloc(count ? count : 1, sizeof(std::uint32_t)));
}

void FreePixels(std::uint32_t* pixels, std::size_t count) {
  if (!pixels) return;
#if defined(__linux__)
  if (const std::size_t bytes = count * sizeof(std::uint32_t); bytes >= kMappedBytes) {
    munmap(pixels, bytes);
    return;
  }
#endif
  static_cast<void>(count);
  std::free(pixels);
}

}  // namespace vespra::gfx
