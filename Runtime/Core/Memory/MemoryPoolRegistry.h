#pragma once

class FixedBlockPool;

// Hands a pool created with VANTO_NEW(FixedBlockPool, kMemPoolAlloc) to the registry, which
// destroys and frees it in the cleanup phase of the init and cleanup table. Only valid
// between the init and cleanup phases.
void RegisterMemoryPool(FixedBlockPool* pool);
