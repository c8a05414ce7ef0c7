/*
 * Allocates blocks on demand as they are locked, keeps each at a fixed address, and frees the
 * surplus once the final length is known.
 */
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemLabelIdentifier label) : m_Blocks(label), m_Label(label)
{
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    VANTO_ASSERT(m_LockCount == 0);
    for (uint8_t* block : m_Blocks)
        VANTO_FREE(m_Label, block);
    m_Blocks.clear_dealloc();
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t size)
{
    m_Size = size;
    // The extra one keeps a block for the position after the data: 1001 bytes keep 3 + 1 = 4
    // blocks, and 512 bytes keep 3.
    const size_t keep = size / kCacheSize + 1;
    for (size_t i = keep; i < m_Blocks.size(); ++i)
        VANTO_FREE(m_Label, m_Blocks[i]);
    // Never grows the list: only blocks that were written are kept.
    if (keep < m_Blocks.size())
        m_Blocks.resize_uninitialized(keep);
    return true;
}

void BlockMemoryCacheWriter::LockCacheBlock(int block, uint8_t** start, uint8_t** end)
{
    const size_t needed = static_cast<size_t>(block) + 1;
    // Locking a block past the end also allocates the blocks before it, so the list has no gaps.
    while (m_Blocks.size() < needed)
        m_Blocks.push_back(static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(m_Label, kCacheSize, 16)));
    *start = m_Blocks[static_cast<size_t>(block)];
    *end = *start + kCacheSize;
    ++m_LockCount;
}

void BlockMemoryCacheWriter::UnlockCacheBlock(int)
{
    --m_LockCount;
}
