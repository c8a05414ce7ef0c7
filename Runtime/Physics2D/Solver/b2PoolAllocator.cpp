/*
 * Serves small requests from one free list per size class, threaded through the free blocks
 * themselves, and hands larger ones to the memory functions. Allocate pops a block or, when the
 * list is empty, carves a new chunk; Free pushes the block back. Blocks carry no header, so the
 * size passed to Free alone decides which list receives them.
 */
#include "Runtime/Physics2D/Solver/b2PoolAllocator.h"

#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Physics2D/Solver/b2Memory.h"

struct b2PoolBlock
{
    // Overlays the first bytes of a free block; the caller's data overwrites it once the block is
    // handed out.
    b2PoolBlock* next;
};

namespace
{
constexpr int kBlockSizes[b2PoolAllocator::kBlockSizeCount] = {16,  32,  64,  96,  128, 160, 192,
                                                               224, 256, 320, 384, 448, 512, 640};

// Request size to the smallest class that holds it; built by the first allocator constructed.
uint8_t s_SizeClassMap[b2PoolAllocator::kMaxBlockSize + 1];
bool s_SizeClassMapBuilt = false;

void BuildSizeClassMap()
{
    int sizeClass = 0;
    for (int size = 1; size <= b2PoolAllocator::kMaxBlockSize; ++size)
    {
        // One step is enough because size grows by one: 17 moves from the 16 class to the 32
        // class, 33 to the 64 class.
        if (size > kBlockSizes[sizeClass])
            ++sizeClass;
        s_SizeClassMap[size] = static_cast<uint8_t>(sizeClass);
    }
    s_SizeClassMapBuilt = true;
}
} // namespace

b2PoolAllocator::b2PoolAllocator() : m_ChunkCount(0), m_ChunkCapacity(kChunkArrayIncrement), m_FreeLists{}
{
    m_Chunks = static_cast<Chunk*>(b2AllocateMemory(m_ChunkCapacity * sizeof(Chunk)));
    std::memset(m_Chunks, 0, m_ChunkCapacity * sizeof(Chunk));
    if (!s_SizeClassMapBuilt)
        BuildSizeClassMap();
}

b2PoolAllocator::~b2PoolAllocator()
{
    for (int32_t i = 0; i < m_ChunkCount; ++i)
        b2FreeMemory(m_Chunks[i].blocks);
    b2FreeMemory(m_Chunks);
}

void* b2PoolAllocator::Allocate(int32_t size)
{
    VANTO_ASSERT(size >= 0);
    if (size == 0)
        return nullptr;
    if (size > kMaxBlockSize)
        return b2AllocateMemory(size);

    const int sizeClass = s_SizeClassMap[size];
    if (b2PoolBlock* block = m_FreeLists[sizeClass])
    {
        m_FreeLists[sizeClass] = block->next;
        return block;
    }

    if (m_ChunkCount == m_ChunkCapacity)
    {
        Chunk* previous = m_Chunks;
        m_ChunkCapacity += kChunkArrayIncrement;
        m_Chunks = static_cast<Chunk*>(b2AllocateMemory(m_ChunkCapacity * sizeof(Chunk)));
        // Only the chunk records move; the blocks stay where they are, so pointers already handed
        // out remain valid.
        std::memcpy(m_Chunks, previous, m_ChunkCount * sizeof(Chunk));
        std::memset(m_Chunks + m_ChunkCount, 0, kChunkArrayIncrement * sizeof(Chunk));
        b2FreeMemory(previous);
    }

    Chunk& chunk = m_Chunks[m_ChunkCount++];
    const int blockSize = kBlockSizes[sizeClass];
    chunk.blockSize = blockSize;
    chunk.blocks = static_cast<b2PoolBlock*>(b2AllocateMemory(kChunkSize));
    char* const base = reinterpret_cast<char*>(chunk.blocks);
    // Division rounds down: a 640-byte class gets 25 blocks and leaves 384 bytes of the chunk
    // unused.
    const int blockCount = kChunkSize / blockSize;
    for (int i = 0; i < blockCount - 1; ++i)
        reinterpret_cast<b2PoolBlock*>(base + blockSize * i)->next =
            reinterpret_cast<b2PoolBlock*>(base + blockSize * (i + 1));
    reinterpret_cast<b2PoolBlock*>(base + blockSize * (blockCount - 1))->next = nullptr;
    // The first block goes to the caller, so the list starts at the second.
    m_FreeLists[sizeClass] = chunk.blocks->next;
    return chunk.blocks;
}

void b2PoolAllocator::Free(void* pointer, int32_t size)
{
    VANTO_ASSERT(size >= 0);
    if (size == 0)
        return;
    if (size > kMaxBlockSize)
    {
        b2FreeMemory(pointer);
        return;
    }
    const int sizeClass = s_SizeClassMap[size];
    b2PoolBlock* block = static_cast<b2PoolBlock*>(pointer);
    block->next = m_FreeLists[sizeClass];
    m_FreeLists[sizeClass] = block;
}
