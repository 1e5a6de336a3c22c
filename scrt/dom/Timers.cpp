#include "dom/Timers.h"

#include <vector>

namespace scrt::dom {

TimerQueue::TimerId TimerQueue::Schedule(std::int64_t delayMs, std::function<void()> callback) {
  TimerId id = nextId++;
  timers.emplace(std::make_pair(clock.NowMs() + (delayMs > 0 ? delayMs : 0), id), std::move(callback));
  return id;
}

void TimerQueue::Cancel(TimerId id) {
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->first.second == id) {
      timers.erase(it);
      return;
    }
  }
}

std::optional<std::int64_t> TimerQueue::NextDue() const {
  if (timers.empty()) return std::nullopt;
  return timers.begin()->first.first;
}

void TimerQueue::RunDue() {
  std::int64_t now = clock.NowMs();
  TimerId limit = nextId;
  while (!timers.empty()) {
    auto it = timers.begin();
    if (it->first.first > now) break;
    // Timers are ordered by time first; one scheduled during this run may be
    // due now but must wait, so look for the earliest that existed before.
    while (it != timers.end() && it->first.second >= limit) ++it;
    if (it == timers.end() || it->first.first > now) break;
    std::function<void()> callback = std::move(it->second);
    timers.erase(it);
    callback();
  }
}

void AdvanceVirtualTime(VirtualClock& clock, TimerQueue& timers, std::int64_t ms) {
  std::int64_t target = clock.NowMs() + ms;
  while (std::optional<std::int64_t> due = timers.NextDue()) {
    if (*due > target) break;
    if (*due > clock.NowMs()) clock.Set(*due);
    timers.RunDue();
  }
  clock.Set(target);
}

}  // namespace scrt::dom
