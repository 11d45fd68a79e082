#include "platform/display/x11/PictureChanges.h"

#include <algorithm>
#include <cstring>

namespace vespra::display {
namespace {

// Unchanged rows between two runs that are still sent, to make one request of the two.
constexpr int kJoinGap = 4;

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;

// One step of a lane: one-to-one in the word for a given state, and in the state for a given word.
inline std::uint64_t Step(std::uint64_t h, std::uint64_t word) {
  h = (h ^ word) * kMultiplier;
  return h ^ (h >> 29);
}

// Two lanes take the even and the odd words of a block, so that the multiplications of one do
// not wait for the other's; the lanes are joined one-to-one in each, so two blocks that differ in
// exactly one word never hash alike.
std::uint64_t HashBlock(const std::uint32_t* pixels, int count) {
  std::uint64_t even = 0x243F6A8885A308D3u, odd = 0x13198A2E03707344u;
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    std::uint64_t words[2];
    std::memcpy(words, pixels + i, sizeof words);
    even = Step(even, words[0]);
    odd = Step(odd, words[1]);
  }
  for (; i < count; ++i) even = Step(even, pixels[i]);
  return even ^ Step(odd, std::uint64_t(count));
}

}  // namespace

std::vector<gfx::TRect> TPictureRecord::Update(const gfx::TFramebuffer& next) {
  const int width = next.Width(), height = next.Height();
  const int blocks = (width + kBlockWidth - 1) / kBlockWidth;
  const bool resized = width != Width_ || height != Height_;
  if (resized) {
    Width_ = width;
    Height_ = height;
    Hashes_.assign(std::size_t(blocks) * std::size_t(height), 0);
  }
  std::vector<gfx::TRect> areas;
  int lastChangedRow = -1;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = next.Data() + std::size_t(y) * std::size_t(width);
    std::uint64_t* hashes = Hashes_.data() + std::size_t(y) * std::size_t(blocks);
    int first = -1, last = -1;
    for (int b = 0; b < blocks; ++b) {
      const int left = b * kBlockWidth;
      const std::uint64_t h = HashBlock(row + left, std::min(kBlockWidth, width - left));
      if (h == hashes[b] && !resized) continue;
      hashes[b] = h;
      if (first < 0) first = b;
      last = b;
    }
    if (first < 0) continue;
    const int left = first * kBlockWidth, right = std::min(width, (last + 1) * kBlockWidth);
    if (!areas.empty() && y - lastChangedRow <= kJoinGap) {
      gfx::TRect& run = areas.back();
      run.Left = std::min(run.Left, left);
      run.Right = std::max(run.Right, right);
      run.Bottom = y + 1;
    } else {
      areas.push_back({left, y, right, y + 1});
    }
    lastChangedRow = y;
  }
  return areas;
}

}  // namespace vespra::display
