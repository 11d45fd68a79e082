#pragma once
// The timers of a display's windows, for both backends: each repeats every interval until it is
// killed. The backends differ only in their clock (virtual time on the headless backend, the
// steady clock on X11), which they pass in.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "platform/display/Display.h"

namespace vespra::display {

class TTimerQueue {
 public:
  // Sets timer `id` of window `w`, or sets it again: it falls due every `ms` milliseconds (a zero
  // interval would fire forever without time passing, so the smallest is 1) from `now`.
  void Set(TWindowId w, std::uint32_t id, std::uint32_t ms, std::uint64_t now);
  void Kill(TWindowId w, std::uint32_t id);
  // Every timer of a window that is gone.
  void KillWindow(TWindowId w);

  // When the next timer falls due; nullopt when none is set.
  std::optional<std::uint64_t> NextDue() const;
  // The Timer event of the timer that fell due first by `now` (timers due at the same moment fire
  // in the order they were set), or nullopt. That timer is due again one interval later, but
  // never at or before `now`: one that fell far behind (a long handler) fires once and starts
  // over, as on Windows.
  std::optional<TEvent> TakeDue(std::uint64_t now);

 private:
  struct TTimer {
    std::uint32_t Interval = 1;
    std::uint64_t Due = 0;
    std::uint64_t Order = 0;
  };
  std::map<std::pair<TWindowId, std::uint32_t>, TTimer> Timers_;
  std::uint64_t NextOrder_ = 0;
};

}  // namespace vespra::display
