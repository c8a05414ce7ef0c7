#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"

// Hands out blocks of one size from chunks that are kept until ReleaseAllChunks. Free blocks
// form an intrusive list through their first 8 bytes. Not locked: one owner thread at a time.
class FixedBlockPool
{
public:
    static constexpr uint32_t kMinBlockSize = 8;
    static constexpr uint32_t kChunkGranularity = 4096;

    // `name` is only for the caller's reading and is not kept. Block sizes below 8 become 8;
    // the chunk size is `allocationSize` rounded up to a multiple of 4096.
    FixedBlockPool(const char* name, uint32_t blockSize, uint32_t allocationSize, MemLabelIdentifier label,
                   uint32_t alignment = 16);
    FixedBlockPool(const FixedBlockPool&) = delete;
    FixedBlockPool& operator=(const FixedBlockPool&) = delete;
    ~FixedBlockPool();

    // Null, after an error report, when size exceeds the block size or no chunk can be added.
    void* Allocate(size_t size);
    void* Allocate() { return Allocate(m_BlockSize); }
    // The block must come from this pool; null is ignored.
    void Deallocate(void* block);
    // Frees every chunk; blocks still in use become invalid.
    void ReleaseAllChunks();

    uint32_t GetBlockSize() const { return m_BlockSize; }
    uint32_t GetChunkSize() const { return m_ChunkSize; }
    int32_t GetBlocksPerChunk() const { return m_BlocksPerChunk; }
    size_t GetChunkCount() const { return m_Chunks.size(); }

private:
    bool AddChunk();

    uint32_t m_BlockSize;
    uint32_t m_ChunkSize;
    int32_t m_BlocksPerChunk;
    dynamic_array<void*> m_Chunks;
    void* m_FreeList = nullptr;
    uint32_t m_Alignment;
    MemLabelIdentifier m_Label;
};
