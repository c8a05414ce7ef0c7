/*
 * Carves chunks into equal blocks and recycles them through a free list stored inside the free
 * blocks themselves. Allocate pops the head, and only an empty list makes it call AddChunk, which
 * takes one more chunk and threads its blocks onto the list. Deallocate pushes a block back on the
 * head without returning memory to the manager; chunks go back only in ReleaseAllChunks, which the
 * destructor also runs.
 */
#include "Runtime/Core/Memory/FixedBlockPool.h"

#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"

namespace
{
// Blocks need not be pointer-aligned (any size from 8 up is allowed), so links are copied.
void* ReadLink(const void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}

void WriteLink(void* block, void* next)
{
    std::memcpy(block, &next, sizeof(next));
}

uint32_t RoundUpToChunkGranularity(uint32_t size)
{
    return (size + FixedBlockPool::kChunkGranularity - 1) & ~(FixedBlockPool::kChunkGranularity - 1);
}
} // namespace

FixedBlockPool::FixedBlockPool(const char*, uint32_t blockSize, uint32_t allocationSize, MemLabelIdentifier label,
                               uint32_t alignment)
    : m_BlockSize(blockSize < kMinBlockSize ? kMinBlockSize : blockSize),
      m_ChunkSize(RoundUpToChunkGranularity(allocationSize)),
      m_BlocksPerChunk(static_cast<int32_t>(m_ChunkSize / m_BlockSize)), m_Chunks(label), m_Alignment(alignment),
      m_Label(label)
{
    // Zero blocks, as with a 5000-byte block in a 4096-byte chunk, would put AddChunk's last block
    // before the chunk.
    VANTO_ASSERT(m_BlocksPerChunk > 0);
}

FixedBlockPool::~FixedBlockPool()
{
    ReleaseAllChunks();
}

void* FixedBlockPool::Allocate(size_t size)
{
    if (size > m_BlockSize)
    {
        const EngineString message = Format("requested larger amount than block size! requested: %d, blocksize: %d",
                                            static_cast<int>(size), static_cast<int>(m_BlockSize));
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0, 0, 0);
        return nullptr;
    }
    if (m_FreeList == nullptr && !AddChunk())
        return nullptr;
    void* block = m_FreeList;
    m_FreeList = ReadLink(block);
    return block;
}

void FixedBlockPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    WriteLink(block, m_FreeList);
    m_FreeList = block;
}

void FixedBlockPool::ReleaseAllChunks()
{
    for (void* chunk : m_Chunks)
        VANTO_FREE(m_Label, chunk);
    m_Chunks.clear_dealloc();
    // The old links lie in the freed chunks, so the list must be dropped with them.
    m_FreeList = nullptr;
}

bool FixedBlockPool::AddChunk()
{
    char* chunk = static_cast<char*>(VANTO_MALLOC_NULL(m_Label, m_ChunkSize, m_Alignment));
    if (chunk == nullptr)
    {
        ReportLogMessage("out of memory!", 0, "", __LINE__, kLogModeError, 0, 0, 0);
        return false;
    }
    m_Chunks.push_back(chunk);
    // Linked in address order, so a fresh chunk hands its blocks out front to back.
    char* const last = chunk + static_cast<size_t>(m_BlocksPerChunk - 1) * m_BlockSize;
    // With one block per chunk, last equals chunk and the loop writes nothing.
    for (char* block = chunk; block != last; block += m_BlockSize)
        WriteLink(block, block + m_BlockSize);
    // Allocate gets here only with an empty list, so this link is null and ends the list.
    WriteLink(last, m_FreeList);
    m_FreeList = chunk;
    return true;
}
