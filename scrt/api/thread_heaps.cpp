#include "thread_heaps.h"

#include <atomic>
#include <new>

namespace scrt::heaps {
namespace {

// Each block starts with its heap, so that it goes back there from any thread.
struct alignas(MEMORY_ALLOCATION_ALIGNMENT) BlockHead {
  HANDLE heap;
};

// One heap per thread that has allocated, kept for the library's lifetime:
// blocks outlive the thread that took them (a parsed script is used by the
// UI thread), so a heap is handed on, not destroyed, when its thread ends.
struct Heap {
  HANDLE handle;
  bool taken;
  Heap* next;
};

// Constant-initialised, so that it serves allocations made before any static
// object of the library has been constructed.
class Pool {
public:
  constexpr Pool() = default;
  // Runs after every other static object of the library has been destroyed
  // (see its priority below), when no block is in use any more; later
  // allocations take the process's heap.
  ~Pool() {
    AcquireSRWLockExclusive(&lock);
    closed = true;
    const DWORD index = slot.exchange(TLS_OUT_OF_INDEXES);
    while (heaps) {
      Heap* heap = heaps;
      heaps = heap->next;
      HeapDestroy(heap->handle);
      HeapFree(GetProcessHeap(), 0, heap);
    }
    if (index != TLS_OUT_OF_INDEXES) TlsFree(index);
    ReleaseSRWLockExclusive(&lock);
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // The calling thread's heap; the process's heap when the pool cannot give
  // one (no thread slot, or no memory for a new heap).
  HANDLE Current() {
    const DWORD index = slot.load(std::memory_order_acquire);
    if (index != TLS_OUT_OF_INDEXES) {
      if (auto* heap = static_cast<Heap*>(TlsGetValue(index))) return heap->handle;
    }
    Heap* heap = Take();
    return heap ? heap->handle : GetProcessHeap();
  }

  void Leave() noexcept {
    const DWORD index = slot.load(std::memory_order_acquire);
    if (index == TLS_OUT_OF_INDEXES) return;
    auto* heap = static_cast<Heap*>(TlsGetValue(index));
    if (!heap) return;
    TlsSetValue(index, nullptr);
    AcquireSRWLockExclusive(&lock);
    heap->taken = false;
    ReleaseSRWLockExclusive(&lock);
  }

private:
  // A free heap, or a new one, becomes the calling thread's; none once the
  // pool has closed.
  Heap* Take() {
    AcquireSRWLockExclusive(&lock);
    Heap* found = closed ? nullptr : TakeLocked();
    ReleaseSRWLockExclusive(&lock);
    return found;
  }

  Heap* TakeLocked() {
    DWORD index = slot.load(std::memory_order_relaxed);
    if (index == TLS_OUT_OF_INDEXES) {
      index = TlsAlloc();
      if (index == TLS_OUT_OF_INDEXES) return nullptr;
      slot.store(index, std::memory_order_release);
    }
    Heap* found = heaps;
    while (found && found->taken) found = found->next;
    if (!found) found = Made();
    if (found) {
      found->taken = true;
      TlsSetValue(index, found);
    }
    return found;
  }

  Heap* Made() {
    const HANDLE handle = HeapCreate(0, 0, 0);
    if (!handle) return nullptr;
    auto* heap = static_cast<Heap*>(HeapAlloc(GetProcessHeap(), 0, sizeof(Heap)));
    if (!heap) {
      HeapDestroy(handle);
      return nullptr;
    }
    *heap = {handle, false, heaps};
    heaps = heap;
    return heap;
  }

  std::atomic<DWORD> slot{TLS_OUT_OF_INDEXES};
  SRWLOCK lock = SRWLOCK_INIT;
  Heap* heaps = nullptr;
  bool closed = false;
};

// Made before, and so destroyed after, every static object of default priority.
[[gnu::init_priority(101)]] Pool pool;

}  // namespace

void* Allocate(std::size_t size) {
  if (size > static_cast<std::size_t>(-1) - sizeof(BlockHead)) throw std::bad_alloc();
  const HANDLE heap = pool.Current();
  auto* head = static_cast<BlockHead*>(HeapAlloc(heap, 0, size + sizeof(BlockHead)));
  if (!head) throw std::bad_alloc();
  head->heap = heap;
  return head + 1;
}

void Release(void* block) noexcept {
  if (!block) return;
  BlockHead* head = static_cast<BlockHead*>(block) - 1;
  HeapFree(head->heap, 0, head);
}

HANDLE HeapOf(const void* block) noexcept { return (static_cast<const BlockHead*>(block) - 1)->heap; }

void ThreadEnded() noexcept { pool.Leave(); }

}  // namespace scrt::heaps
