/*
 * Serves scratch requests by advancing an offset through the current page.
 */
#include "Runtime/Core/Memory/GrowableBlock.h"

#include "Runtime/Core/Memory/PageAllocator.h"

void* GrowableBlock::Allocate(size_t size)
{
    // Anything above 4294967288 would round up to 2^32 and become 0 in 32 bits.
    constexpr size_t kLargest = UINT32_MAX & ~size_t{7};
    if (size > kLargest)
        return nullptr;
    const uint32_t rounded = static_cast<uint32_t>((size + 7) & ~size_t{7});
    if (page == nullptr || pageSize - used < rounded)
    {
        const uint32_t newSize = rounded > kMinPageSize ? rounded : kMinPageSize;
        char* newPage = static_cast<char*>(allocator->AllocatePage(newSize));
        if (newPage == nullptr)
            return nullptr;
        // Changed only after success, so a failed request leaves the current page usable.
        page = newPage;
        pageSize = newSize;
        used = 0;
    }
    void* result = page + used;
    used += rounded;
    return result;
}
