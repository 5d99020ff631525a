#pragma once
// Replaces the global allocation functions of the benchmark program that includes this
// header (include it in exactly one file of a program) and counts the allocations made
// on each thread, so a benchmark can show that a path allocates nothing.
#include <cstdlib>
#include <new>

namespace allocation_counter {
inline thread_local long count = 0;
// Allocations made on the calling thread so far.
inline long OnThisThread() { return count; }
}  // namespace allocation_counter

void* operator new(std::size_t size) {
  ++allocation_counter::count;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
