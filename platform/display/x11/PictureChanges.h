#pragma once
// What differs between the picture a window shows and the next one, as a few rectangles, so that
// only those are sent to the server. The picture sent last is not kept: a hash of each run of 16
// pixels of a row stands for it, an eighth of its size.
#include <cstdint>
#include <vector>

#include "platform/gfx/Framebuffer.h"
#include "platform/gfx/Geometry.h"

namespace vespra::display {

class TPictureRecord {
 public:
  // Pixels a hash stands for, along a row.
  static constexpr int kBlockWidth = 16;

  // Records `next` as the picture sent, and returns where it differs from the one recorded
  // before, top to bottom: each area covers a run of rows in which some block changed, from the
  // leftmost to the rightmost changed block. Runs closer than a few rows are joined, since a
  // request costs more than the few unchanged pixels it would spare. A picture of another size
  // than the last (or the first) differs everywhere; an equal picture gives nothing.
  //
  // A change within one 64-bit word of a block (two neighbouring pixels) always changes its hash;
  // a larger one leaves it unchanged with odds of one in 2^64.
  std::vector<gfx::TRect> Update(const gfx::TFramebuffer& next);

 private:
  int Width_ = 0, Height_ = 0;
  std::vector<std::uint64_t> Hashes_;  // row by row, blocks left to right
};

}  // namespace vespra::display
