/*
 * Hands out and takes back the kit's memory, through the callbacks once they are installed and
 * through the C library until then. Allocate and Free share one atomic count of live blocks.
 * Memory_Initialize reads that count and refuses to change allocators while it is not zero.
 */
#include "Shims/AudioKit/Internal/Memory.h"

#include <atomic>
#include <cstdlib>

#include "Shims/AudioKit/System.h"

namespace
{
struct KitMemoryCallbacks
{
    audiokit::MemoryAllocCallback alloc = nullptr;
    audiokit::MemoryReallocCallback realloc = nullptr;
    audiokit::MemoryFreeCallback free = nullptr;
};
KitMemoryCallbacks s_KitMemory;
std::atomic<long> s_KitLiveBlocks{0};
constexpr size_t kKitAlignment = 16;
} // namespace

void* audiokit::detail::Allocate(size_t size, unsigned type)
{
    // A request for nothing still gets a real block, so null means failure alone.
    if (size == 0)
        size = 1;
    void* block = nullptr;
    // The callback takes an unsigned size, so a larger request fails instead of being cut short.
    // The library needs a multiple of 16: 20 is rounded to 32.
    if (s_KitMemory.alloc)
        block = size > 0xFFFFFFFFu ? nullptr : s_KitMemory.alloc(unsigned(size), type, "audiokit");
    else
        block = std::aligned_alloc(kKitAlignment, (size + kKitAlignment - 1) & ~(kKitAlignment - 1));
    if (block)
        s_KitLiveBlocks.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void audiokit::detail::Free(void* block, unsigned type)
{
    if (!block)
        return;
    s_KitLiveBlocks.fetch_sub(1, std::memory_order_relaxed);
    if (s_KitMemory.free)
        s_KitMemory.free(block, type, "audiokit");
    else
        std::free(block);
}

audiokit::Result audiokit::Memory_Initialize(void* poolMemory, int poolLength, MemoryAllocCallback alloc,
                                             MemoryReallocCallback realloc, MemoryFreeCallback free, unsigned)
{
    if (poolMemory || poolLength != 0)
        return kErrUnsupported;
    // Both or neither, so one block never meets two allocators.
    if ((alloc == nullptr) != (free == nullptr))
        return kErrInvalidParam;
    // Blocks already handed out must go back to the allocator they came from.
    const bool same = s_KitMemory.alloc == alloc && s_KitMemory.free == free;
    if (!same && s_KitLiveBlocks.load() != 0)
        return kErrInvalidParam;
    s_KitMemory = {alloc, realloc, free};
    return kOk;
}
