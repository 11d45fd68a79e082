/*
 * Scans the embedded sets for a face key, either for an exact match or for the lowest score of
 * difference.
 */
#include "platform/gfx/EmbeddedGlyphs.h"

#include <cstdlib>
#include <tuple>

namespace vespra::gfx::detail {

const TEmbeddedGlyphSet* FindEmbeddedSet(const TFaceKey& key) {
  for (const TEmbeddedGlyphSet& set : EmbeddedGlyphSets())
    if (set.Height == key.Height && set.Bold == key.Bold && set.Italic == key.Italic && key.Face == set.Face)
      return &set;
  return nullptr;
}

const TEmbeddedGlyphSet* NearestEmbeddedSet(const TFaceKey& key) {
  const TEmbeddedGlyphSet* best = nullptr;
  std::tuple<bool, int, int, int> bestScore;
  for (const TEmbeddedGlyphSet& set : EmbeddedGlyphSets()) {
    const std::tuple<bool, int, int, int> score{key.Face != set.Face,
                                                int(set.Bold != key.Bold) + int(set.Italic != key.Italic),
                                                std::abs(set.Height - key.Height), set.Height};
    // Scores compare from left to right, so height matters only between equal faces and styles.
    // For height 14, sets of 13 and 15 are both 1 away and the last field picks 13.
    if (!best || score < bestScore) {
      best = &set;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace vespra::gfx::detail
