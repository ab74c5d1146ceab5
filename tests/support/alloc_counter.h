#pragma once
// Counts global heap allocations, for tests that a warm loop allocates nothing.
// The test runner replaces the global operator new (alloc_counter.cpp) once.
#include <cstddef>

namespace bf::test {

// Allocations made by this thread since it started.
std::size_t heapAllocations();

}  // namespace bf::test
