// Time as the timers and animations see it. The window layer uses the steady
// clock; tests use the virtual clock and move it forward without waiting.
#pragma once

#include <cstdint>

namespace scrt::dom {

class Clock {
public:
  virtual ~Clock() = default;
  virtual std::int64_t NowMs() const = 0;
};

class SteadyClock : public Clock {
public:
  std::int64_t NowMs() const override;
};

class VirtualClock : public Clock {
public:
  std::int64_t NowMs() const override { return now; }
  void Set(std::int64_t ms) { now = ms; }

private:
  std::int64_t now = 0;
};

}  // namespace scrt::dom
