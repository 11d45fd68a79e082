#include "platform/display/x11/PictureChanges.h"

#include <algorithm>
#include <cstring>

namespace vespra::display {
namespace {

// Unchanged rows between two runs that are still sent, to make one request of the two.
constexpr int kJoinGap = 4;

}  // namespace

std::vector<gfx::TRect> ChangedAreas(const gfx::TFramebuffer& before,
                                     const gfx::TFramebuffer& after) {
  const int width = after.Width(), height = after.Height();
  if (before.Width() != width || before.Height() != height)
    return {gfx::TRect::Sized(0, 0, width, height)};
  std::vector<gfx::TRect> areas;
  int lastChangedRow = -1;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* old = before.Data() + std::size_t(y) * width;
    const std::uint32_t* now = after.Data() + std::size_t(y) * width;
    if (std::memcmp(old, now, std::size_t(width) * sizeof *now) == 0) continue;
    int left = 0, right = width;
    while (old[left] == now[left]) ++left;
    while (old[right - 1] == now[right - 1]) --right;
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
