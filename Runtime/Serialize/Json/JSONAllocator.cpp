/*
 * Forwards to the memory manager under one label, with size zero meaning no block.
 */
#include "Runtime/Serialize/Json/JSONAllocator.h"

#include "Runtime/Core/Memory/MemoryManager.h"

void* JSONAllocator::Malloc(size_t size)
{
    if (size == 0)
        return nullptr;
    return VANTO_MALLOC(kMemTempAlloc, size);
}

void* JSONAllocator::Realloc(void* originalPtr, size_t, size_t newSize)
{
    // Shrinking to zero releases the block, so the caller must drop the old pointer.
    if (newSize == 0)
    {
        Free(originalPtr);
        return nullptr;
    }
    return VANTO_REALLOC(kMemTempAlloc, originalPtr, newSize, 16);
}

void JSONAllocator::Free(void* ptr)
{
    if (ptr != nullptr)
        VANTO_FREE(kMemTempAlloc, ptr);
}
