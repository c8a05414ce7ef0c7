/*
 * Keeps a list of pool pointers that exists from the init callback to the cleanup callback, which
 * deletes the registered pools and then the list.
 */
#include "Runtime/Core/Memory/MemoryPoolRegistry.h"

#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Memory/FixedBlockPool.h"

namespace
{
using PoolVector = std::vector<FixedBlockPool*, stl_allocator<FixedBlockPool*, kMemPoolAlloc>>;

PoolVector* s_Pools = nullptr;

void CreatePoolRegistry(void*)
{
    s_Pools = VANTO_NEW(PoolVector, kMemPoolAlloc)();
}

void DestroyPoolRegistry(void*)
{
    if (s_Pools == nullptr)
        return;
    // The vector holds raw pointers, so freeing it alone would leak the pools.
    for (FixedBlockPool* pool : *s_Pools)
        VantoDelete(pool, kMemPoolAlloc);
    VantoDelete(s_Pools, kMemPoolAlloc);
    // Lets a repeated cleanup return early.
    s_Pools = nullptr;
}

InitCleanupRegistrar s_PoolRegistryRegistrar(CreatePoolRegistry, DestroyPoolRegistry, 0);
} // namespace

void RegisterMemoryPool(FixedBlockPool* pool)
{
    VANTO_ASSERT(s_Pools != nullptr);
    // Register a pool once only: cleanup would delete a duplicate twice.
    s_Pools->push_back(pool);
}
