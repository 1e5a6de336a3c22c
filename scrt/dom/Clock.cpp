/*
 * Reads the monotonic clock in milliseconds, so only differences between readings count.
 */
#include "dom/Clock.h"

#include <chrono>

namespace scrt::dom {

std::int64_t SteadyClock::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace scrt::dom
