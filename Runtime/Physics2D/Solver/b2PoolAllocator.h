#pragma once

#include <cstdint>

// Small blocks for the solver's shapes, contacts and joints: fourteen size classes up to 640 bytes, each
// with a free list over 16 KB chunks; larger requests go to the memory functions. Chunks are kept until the
// allocator is destroyed, so creating and destroying contacts during a step is a list pop or push.
struct b2PoolBlock;

class b2PoolAllocator
{
public:
    static constexpr int kChunkSize = 16 * 1024;
    static constexpr int kMaxBlockSize = 640;
    static constexpr int kBlockSizeCount = 14;
    static constexpr int kChunkArrayIncrement = 128;

    b2PoolAllocator();
    ~b2PoolAllocator();
    b2PoolAllocator(const b2PoolAllocator&) = delete;
    b2PoolAllocator& operator=(const b2PoolAllocator&) = delete;

    // Null for size 0.
    void* Allocate(int32_t size);
    // The size must be the one the block was allocated with.
    void Free(void* pointer, int32_t size);

    int32_t GetChunkCount() const { return m_ChunkCount; }
    int32_t GetChunkCapacity() const { return m_ChunkCapacity; }

private:
    struct Chunk
    {
        int32_t blockSize;
        b2PoolBlock* blocks;
    };

    Chunk* m_Chunks;
    int32_t m_ChunkCount;
    int32_t m_ChunkCapacity;
    b2PoolBlock* m_FreeLists[kBlockSizeCount];
};
