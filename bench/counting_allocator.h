#pragma once
// A replaced global operator new that counts the allocations made while
// counting is on, for benchmarks that must not allocate in their loop. Link
// counting_allocator.cpp into the benchmark program.

namespace bench {

void CountAllocations(bool on);
long AllocationsCounted();

}  // namespace bench
