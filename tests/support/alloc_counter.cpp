/*
 * Replaces the plain global new and delete with malloc and free and counts the calls to new per
 * thread. Deletes leave the count alone, so a test compares it before and after.
 */
#include "support/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
// Per thread, so that another test's thread cannot disturb a count.
thread_local std::size_t gAllocations = 0;
}  // namespace

std::size_t bf::test::heapAllocations() { return gAllocations; }

void* operator new(std::size_t n) {
  ++gAllocations;
  // malloc(0) may return null, which would pass for failure, so a zero size asks for one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
