// The memory a runtime's scripts hold in strings and arrays, against a limit.
// The step budget ends a runaway loop after a second or so, but a loop that
// doubles a string (`while (true) s += s;`) exhausts memory long before:
// past the limit the script ends with an error instead.
#pragma once

#include <cstddef>
#include <functional>

namespace scrt::script {

// Counts the bytes charged to one runtime. Strings and arrays made while a
// script of the runtime runs are charged to its meter and credit it when
// they go, which may be after the runtime has gone: each one holds the
// meter, and the meter lives until the runtime and all of them have let go.
class HeapMeter {
 public:
  // exceeded throws: it is called instead of a charge past the limit.
  HeapMeter(std::size_t limit, std::function<void()> exceeded) : limit_(limit), exceeded_(std::move(exceeded)) {}
  HeapMeter(const HeapMeter&) = delete;
  HeapMeter& operator=(const HeapMeter&) = delete;

  // The meter of the runtime whose script runs on this thread, if any.
  static HeapMeter* Current();

  void Retain() { ++holders_; }
  void Release() {
    if (--holders_ == 0) delete this;
  }
  // Charges nothing and calls `exceeded` when bytes would pass the limit.
  void Charge(std::size_t bytes) {
    if (bytes > limit_ - used_ && exceeded_) exceeded_();
    used_ += bytes;
  }
  // The runtime has gone: what its values still charge passes unchecked.
  void Detach() { exceeded_ = nullptr; }
  void Credit(std::size_t bytes) { used_ -= bytes; }
  std::size_t Used() const { return used_; }

 private:
  std::size_t limit_;
  std::function<void()> exceeded_;
  std::size_t used_ = 0;
  std::size_t holders_ = 1;
};

// Makes a meter the current one while a host entry runs (entries nest).
class MeterScope {
 public:
  explicit MeterScope(HeapMeter* meter);
  ~MeterScope();
  MeterScope(const MeterScope&) = delete;
  MeterScope& operator=(const MeterScope&) = delete;

 private:
  HeapMeter* saved_;
};

// What one string or array has charged, to credit when it goes.
class HeapCharge {
 public:
  HeapCharge() = default;
  ~HeapCharge() { Set(0); }
  HeapCharge(const HeapCharge&) = delete;
  HeapCharge& operator=(const HeapCharge&) = delete;

  // Brings the charge to bytes: a charge to the current meter the first
  // time, then to the same meter, whose `exceeded` throws past its limit.
  void Set(std::size_t bytes);

 private:
  HeapMeter* meter_ = nullptr;
  std::size_t bytes_ = 0;
};

}  // namespace scrt::script
