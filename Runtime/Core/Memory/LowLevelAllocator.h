#pragma once

#include <cstddef>

// The system-heap and address-space primitives under the heap allocators.
struct LowLevelAllocator
{
    static void* Malloc(size_t size);
    static void* Realloc(void* p, size_t size);
    // Ignores null.
    static void Free(void* p);
    // Zeroed memory; a count × size product that overflows is refused with
    // "Overflow in memory allocator." and null.
    static void* Calloc(size_t count, size_t size);

    // Address space for pages, `align`-aligned (a power of two, at least the system page), not yet
    // usable; null when none is left.
    static void* ReserveAddressRange(size_t size, size_t align);
    // Makes whole system pages of a reserved range readable and writable.
    [[nodiscard]] static bool CommitPages(void* p, size_t size);
    // Gives the memory of committed whole system pages back to the system; they stay usable and
    // read as zeros when touched again.
    static void ReturnPages(void* p, size_t size);
    // Gives a reserved range (committed or not) back to the system.
    static void ReleaseAddressRange(void* p, size_t size);
    static size_t GetSystemPageSize();
};
