/*
 * Keeps one entry per window and timer id and hands out due timers one per call. Setting a timer
 * again replaces its entry, so its interval restarts and it goes behind others due at the same
 * moment.
 */
#include "platform/display/TimerQueue.h"

#include <algorithm>

namespace vespra::display {

void TTimerQueue::Set(TWindowId w, std::uint32_t id, std::uint32_t ms, std::uint64_t now) {
  const std::uint32_t interval = std::max<std::uint32_t>(ms, 1);
  Timers_[{w, id}] = {interval, now + interval, NextOrder_++};
}

void TTimerQueue::Kill(TWindowId w, std::uint32_t id) { Timers_.erase({w, id}); }

void TTimerQueue::KillWindow(TWindowId w) {
  std::erase_if(Timers_, [w](const auto& t) { return t.first.first == w; });
}

std::optional<std::uint64_t> TTimerQueue::NextDue() const {
  std::optional<std::uint64_t> next;
  for (const auto& [key, t] : Timers_) next = std::min(next.value_or(t.Due), t.Due);
  return next;
}

std::optional<TEvent> TTimerQueue::TakeDue(std::uint64_t now) {
  auto best = Timers_.end();
  for (auto it = Timers_.begin(); it != Timers_.end(); ++it) {
    if (it->second.Due > now) continue;
    if (best == Timers_.end() || std::pair(it->second.Due, it->second.Order) <
                                     std::pair(best->second.Due, best->second.Order))
      best = it;
  }
  if (best == Timers_.end()) return std::nullopt;
  // Moving Due past `now` lets a caller drain the queue until nullopt. With Interval 100, Due 100
  // and `now` 350, the next Due is max(200, 351) = 351.
  best->second.Due = std::max(best->second.Due + best->second.Interval, now + 1);
  TEvent e;
  e.Type = TEventType::Timer;
  e.Window = best->first.first;
  e.TimerId = best->first.second;
  return e;
}

}  // namespace vespra::display
