// One-shot timers of the UI thread. The window layer asks for the next due
// time, sets its own timer for it and runs what is due when it fires.
#pragma once

#include "dom/Clock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace scrt::dom {

class TimerQueue {
public:
  using TimerId = std::uint64_t;

  explicit TimerQueue(const Clock& clock) : clock(clock) {}

  const Clock& GetClock() const { return clock; }
  TimerId Schedule(std::int64_t delayMs, std::function<void()> callback);
  void Cancel(TimerId id);
  std::optional<std::int64_t> NextDue() const;
  // Runs the timers due now, earliest first; a timer scheduled by one of them
  // waits for the next call even if it is due already.
  void RunDue();

private:
  const Clock& clock;
  // Keyed by due time, then by id so that equal times run in schedule order.
  std::map<std::pair<std::int64_t, TimerId>, std::function<void()>> timers;
  TimerId nextId = 1;
};

// Moves a virtual clock forward by ms, stopping at every due timer on the way
// so that each runs at its own time.
void AdvanceVirtualTime(VirtualClock& clock, TimerQueue& timers, std::int64_t ms);

}  // namespace scrt::dom
