// The replacement pair of counting_allocator.h: malloc and free underneath,
// one counter behind a switch.

#include "bench/counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};

}  // namespace

// The replaced pair below is consistent (malloc and free); gcc cannot see
// that through inlined library code and warns at every delete.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace bench {

void CountAllocations(bool on) { g_counting = on; }
long AllocationsCounted() { return g_allocations.load(); }

}  // namespace bench
