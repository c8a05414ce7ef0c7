#pragma once

#include <cstddef>
#include <cstdint>

class PageAllocator;

// Per-frame scratch shared by the renderers' per-frame data: requests are carved from the current
// page of a PageAllocator, 8-byte aligned; a request the page cannot hold starts a new page of at
// least kMinPageSize bytes. Earlier pages stay allocated until the page allocator releases them.
// One thread at a time.
struct GrowableBlock
{
    static constexpr uint32_t kMinPageSize = 32768;

    explicit GrowableBlock(PageAllocator& pageAllocator) : allocator(&pageAllocator) {}

    // `size` rounded up to a multiple of 8; null when no page can be had (the page allocator is
    // exhausted, or the request does not fit a 32-bit page size).
    [[nodiscard]] void* Allocate(size_t size);

    char* page = nullptr;
    uint32_t used = 0;
    uint32_t pageSize = 0;
    PageAllocator* allocator;
};
