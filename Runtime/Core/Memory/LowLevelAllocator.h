#pragma once

#include <cstddef>

// The system-heap primitives under the heap allocators.
struct LowLevelAllocator
{
    static void* Malloc(size_t size);
    static void* Realloc(void* p, size_t size);
    // Ignores null.
    static void Free(void* p);
    // Zeroed memory; a count × size product that overflows is refused with
    // "Overflow in memory allocator." and null.
    static void* Calloc(size_t count, size_t size);
};
