// A picture's pixels in memory the system hands out zeroed, as it does fresh
// pages: decoding does not first fill with zeros what it then overwrites or,
// where an animation's frames cover a small rectangle, never touches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

namespace scrt::render {

class Pixels {
public:
  Pixels() = default;
  // count pixels, all zero.
  explicit Pixels(std::size_t count)
      : memory(static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t)))), count(count) {
    if (!memory && count) throw std::bad_alloc();
  }
  // A buffer moved from is empty, its size included.
  Pixels(Pixels&& o) noexcept : memory(std::move(o.memory)), count(std::exchange(o.count, 0)) {}
  Pixels& operator=(Pixels&& o) noexcept {
    memory = std::move(o.memory);
    count = std::exchange(o.count, 0);
    return *this;
  }

  std::size_t size() const { return count; }
  std::uint32_t* data() { return memory.get(); }
  const std::uint32_t* data() const { return memory.get(); }
  std::uint32_t& operator[](std::size_t i) { return memory[i]; }
  std::uint32_t operator[](std::size_t i) const { return memory[i]; }
  const std::uint32_t* begin() const { return memory.get(); }
  const std::uint32_t* end() const { return memory.get() + count; }
  std::uint32_t* begin() { return memory.get(); }
  std::uint32_t* end() { return memory.get() + count; }

private:
  struct Free {
    void operator()(std::uint32_t* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint32_t[], Free> memory;
  std::size_t count = 0;
};

}  // namespace scrt::render
