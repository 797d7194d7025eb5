#pragma once
// Counts every heap allocation of the program that links it, so a benchmark can show that a steady-state
// step makes none. Calling HeapAllocations() links in the counting operator new (a program that never calls
// it keeps the standard one).

#include <cstdint>

namespace sky::test {

/// Heap allocations (operator new and new[]) made so far by the whole program.
int64_t HeapAllocations();

}  // namespace sky::test
