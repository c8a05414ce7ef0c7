/*
 * Holds the installed allocator in one atomic pointer, read on every lookup, with the C heap
 * standing in while it is null.
 */
#include "Shims/GIKit/Allocator.h"

#include <atomic>
#include <cstdlib>

namespace gikit
{
namespace
{
AnsiAllocator s_Heap;
std::atomic<Allocator*> s_Global{nullptr};
} // namespace

void* AnsiAllocator::Allocate(size_t size, size_t alignment, const char*)
{
    // Rounds up to a multiple of the alignment for aligned_alloc: 20 at 16 becomes 32.
    const size_t rounded = (size + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
}

void AnsiAllocator::Free(void* block)
{
    std::free(block);
}

void SetGlobalAllocator(Allocator* allocator)
{
    s_Global.store(allocator, std::memory_order_release);
}

Allocator& GetGlobalAllocator()
{
    Allocator* allocator = s_Global.load(std::memory_order_acquire);
    return allocator != nullptr ? *allocator : s_Heap;
}
} // namespace gikit
