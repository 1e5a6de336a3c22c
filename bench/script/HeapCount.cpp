/*
 * Keeps a running total of usable heap bytes and its high-water mark, fed by both the C-style
 * allocator callbacks and the replaced global new and delete, which all meet in Added and Removed.
 */
#include "bench/script/HeapCount.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace bench {

namespace {

size_t live = 0;
size_t peak = 0;

void Added(void* p) {
  if (!p) return;
  live += malloc_usable_size(p);
  if (live > peak) peak = live;
}

void Removed(void* p) {
  if (p) live -= malloc_usable_size(p);
}

}  // namespace

void ResetPeak() { peak = live; }
size_t PeakBytes() { return peak; }

void* CountedAlloc(void*, size_t size) {
  void* p = std::malloc(size);
  Added(p);
  return p;
}

void* CountedRealloc(void*, void* ptr, size_t size) {
  // Taken off before the realloc, because ptr can no longer be measured once realloc has released
  // it.
  Removed(ptr);
  void* p = std::realloc(ptr, size);
  // A failed realloc keeps the old block.
  Added(p ? p : (size ? ptr : nullptr));
  return p;
}

void CountedFree(void*, void* ptr) {
  Removed(ptr);
  std::free(ptr);
}

}  // namespace bench

void* operator new(size_t size) {
  // malloc(0) may return null, which would throw here, so zero becomes one byte.
  void* p = bench::CountedAlloc(nullptr, size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { bench::CountedFree(nullptr, p); }
void operator delete[](void* p) noexcept { bench::CountedFree(nullptr, p); }
void operator delete(void* p, size_t) noexcept { bench::CountedFree(nullptr, p); }
void operator delete[](void* p, size_t) noexcept { bench::CountedFree(nullptr, p); }
