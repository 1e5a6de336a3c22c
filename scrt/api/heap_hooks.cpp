// The library's operators new and delete, and its entry point, which tells
// the heaps when a thread ends. The standard library's other forms (arrays,
// and non-throwing ones) call these.
#include "thread_heaps.h"

void* operator new(std::size_t size) { return scrt::heaps::Allocate(size); }

void operator delete(void* block) noexcept { scrt::heaps::Release(block); }

void operator delete(void* block, std::size_t) noexcept { scrt::heaps::Release(block); }

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_THREAD_DETACH) scrt::heaps::ThreadEnded();
  return TRUE;
}
