/*
 * Checks the allocator that gives threads heaps of their own: which heap a block comes from,
 * freeing on another thread, reuse of a heap after its thread has ended, and sizes that are too
 * large. The tests run their allocations on the test's own thread or through OnThread, which
 * reports the thread's end before it returns.
 */
#include "thread_heaps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <thread>

namespace {

namespace heaps = scrt::heaps;

// Runs `body` on a thread of its own that ends as a thread of the library ends.
template <typename Body>
void OnThread(Body body) {
  // ThreadEnded takes no argument, so it has to run on the ending thread itself, after the body.
  // The join keeps the captured references valid and lets the caller read what the body wrote.
  std::thread([&] {
    body();
    heaps::ThreadEnded();
  }).join();
}

TEST(ThreadHeaps, ThreadsAliveTogetherTakeDifferentHeapsAndFreeEachOthersBlocks) {
  void* first = nullptr;
  void* second = nullptr;
  OnThread([&] {
    first = heaps::Allocate(100);
    // Nested so that the outer thread still has its heap while the inner one allocates; one after
    // the other, both could get the same heap.
    OnThread([&] { second = heaps::Allocate(100); });
  });
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(heaps::HeapOf(first), heaps::HeapOf(second));
  // Given back by a third thread, which took neither.
  heaps::Release(first);
  heaps::Release(second);
}

TEST(ThreadHeaps, AThreadsBlocksShareItsHeapAndAreAlignedAsTheSystemAligns) {
  // A size of 0 still gives a block with an address and a heap of its own thread.
  void* blocks[3] = {heaps::Allocate(1), heaps::Allocate(0), heaps::Allocate(4096)};
  for (void* block : blocks) {
    EXPECT_EQ(heaps::HeapOf(block), heaps::HeapOf(blocks[0]));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
  }
  EXPECT_NE(blocks[0], blocks[1]);
  for (void* block : blocks) heaps::Release(block);
  heaps::Release(nullptr);
}

TEST(ThreadHeaps, AnEndedThreadsHeapServesTheNextOneAndKeepsItsBlocks) {
  std::set<HANDLE> used;
  void* kept[4] = {};
  for (void*& block : kept) {
    OnThread([&] {
      block = heaps::Allocate(64);
      std::memset(block, 0x5A, 64);
      used.insert(heaps::HeapOf(block));
    });
  }
  EXPECT_EQ(used.size(), 1u);
  for (void* block : kept) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    EXPECT_EQ(bytes[0], 0x5A);
    EXPECT_EQ(bytes[63], 0x5A);
    heaps::Release(block);
  }
}

TEST(ThreadHeaps, ASizeNoHeapCanHoldIsRefused) {
  EXPECT_THROW(heaps::Allocate(static_cast<std::size_t>(-1)), std::bad_alloc);
  // Adding 8 bytes to this size, for instance, would wrap round to 3, so the size must be checked
  // before anything is added to it.
  EXPECT_THROW(heaps::Allocate(static_cast<std::size_t>(-1) - 4), std::bad_alloc);
}

}  // namespace
