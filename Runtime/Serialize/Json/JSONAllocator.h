#pragma once

#include <cstddef>

// The base allocator under the JSON documents, their memory pools and the printer's buffer: everything
// goes to the per-thread temporary label, since a document lives for one read or one write.
class JSONAllocator
{
public:
    static const bool kNeedFree = true;

    void* Malloc(size_t size);
    void* Realloc(void* originalPtr, size_t originalSize, size_t newSize);
    static void Free(void* ptr);
};
