// AddressSanitizer settings of every harness: a smaller quarantine and
// shorter allocation stacks, and no filling of new blocks. Each run makes and
// frees a whole runtime or document, so the defaults spend most of the time
// in the allocator; use-after-free and overflows are still found.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16:malloc_context_size=5:max_malloc_fill_size=0";
}
