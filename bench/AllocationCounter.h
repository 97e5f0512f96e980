#pragma once
// Counts the heap allocations made through operator new, so a benchmark can report how many a
// frame makes. Included by the one source file of a benchmark program, which then replaces the
// program's global operator new; the game's libraries are unchanged. Bullet's own arrays come
// from malloc and are not counted (they grow to a scene's size and are reused).
//
//   const uint64_t before = AllocationCount();
//   world.Step(dt);
//   allocations += AllocationCount() - before;
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace sundae {

inline std::atomic<uint64_t> allocationCount{0};

inline uint64_t AllocationCount() { return allocationCount.load(std::memory_order_relaxed); }

}  // namespace sundae

// Replacement allocation functions: each benchmark program includes this header from its one
// source file, so there is one definition per program.
void* operator new(std::size_t size) {  // NOLINT(misc-definitions-in-headers)
  sundae::allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

// The compiler cannot see that the replaced operator new above takes its memory from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }               // NOLINT(misc-definitions-in-headers)
void operator delete(void* p, std::size_t) noexcept { std::free(p); }  // NOLINT(misc-definitions-in-headers)
#pragma GCC diagnostic pop
