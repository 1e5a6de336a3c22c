// Counts the bytes that are allocated at any moment and their peak, so the
// peak memory of each engine is measured per workload inside one process.
// Our runtime allocates through operator new (replaced in HeapCount.cpp);
// Duktape through CountedAlloc and friends, handed to duk_create_heap.
#pragma once

#include <cstddef>

namespace bench {

void ResetPeak();
size_t PeakBytes();

void* CountedAlloc(void* udata, size_t size);
void* CountedRealloc(void* udata, void* ptr, size_t size);
void CountedFree(void* udata, void* ptr);

}  // namespace bench
