// The engine library's memory: every thread allocates from a heap of its own,
// so that threads which allocate at the same time (the UI thread and the
// workers that parse an archive's scripts ahead) never wait for one another.
// Under Wine the process's shared heap serialises them, and a parse that
// takes 35 ms alone takes several times as long beside a second one.
#pragma once

#include <windows.h>

#include <cstddef>

namespace scrt::heaps {

// A block of `size` bytes from the calling thread's heap, aligned as the
// system's own heap aligns; throws std::bad_alloc when there is no memory.
void* Allocate(std::size_t size);
// Any thread may give back a block, whichever thread took it.
void Release(void* block) noexcept;
// The heap a block came from.
HANDLE HeapOf(const void* block) noexcept;
// The calling thread ends: its heap, with whatever blocks are still taken
// from it, serves the next thread that allocates.
void ThreadEnded() noexcept;

}  // namespace scrt::heaps
