/*
 * Sends the navigation core's allocations through a replaceable table of three functions, while
 * the temporary pair bypasses it.
 */
#include "Runtime/Navigation/Mesh/dtNavMemory.h"

#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
void* AllocateAI(size_t size)
{
    return VANTO_MALLOC_NULL(kMemAI, size, 16);
}

void FreeAI(void* memory)
{
    VANTO_FREE(kMemAI, memory);
}

void* ReallocateAI(void* memory, size_t size)
{
    return ReallocateWithLabel(memory, size, 16, kMemAI, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__);
}

dtAllocHooks g_Hooks{AllocateAI, FreeAI, ReallocateAI};
} // namespace

void dtSetAllocHooks(const dtAllocHooks& hooks)
{
    // A block is freed through whichever table is installed at that moment, so swapping while
    // blocks are live would hand them to the wrong free.
    g_Hooks = hooks;
}

void dtResetAllocHooks()
{
    g_Hooks = dtAllocHooks{AllocateAI, FreeAI, ReallocateAI};
}

void* navAlloc(size_t size)
{
    return g_Hooks.allocate(size);
}

void navFree(void* memory)
{
    // Null never reaches the hook, so a replacement need not handle it.
    if (memory != nullptr)
        g_Hooks.free(memory);
}

void* navRealloc(void* memory, size_t size)
{
    return g_Hooks.reallocate(memory, size);
}

void* navTempAlloc(size_t size)
{
    return VANTO_MALLOC_NULL(kMemTempAlloc, size, 16);
}

void navTempFree(void* memory)
{
    if (memory != nullptr)
        VANTO_FREE(kMemTempAlloc, memory);
}
