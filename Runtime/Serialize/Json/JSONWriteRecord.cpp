/*
 * Finds, allocates and frees the blocks behind the record. push_back enters NextBlock only when
 * its cursor meets the block's end, and truncate moves the cursor back without freeing a block, so
 * growing again reuses the same addresses.
 */
#include "Runtime/Serialize/Json/JSONWriteRecord.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

JSONWriteRecord::~JSONWriteRecord()
{
    for (JSONWriteEntry* block : m_Blocks)
    {
        if (block != nullptr)
            VANTO_FREE(kMemTempAlloc, block);
    }
}

void JSONWriteRecord::NextBlock()
{
    const size_t block = BlockOf(m_Size);
    VANTO_ASSERT(block < kMaxBlocks);
    if (m_Blocks[block] == nullptr)
    {
        m_Blocks[block] =
            static_cast<JSONWriteEntry*>(VANTO_MALLOC(kMemTempAlloc, BlockSize(block) * sizeof(JSONWriteEntry)));
        VANTO_ASSERT(m_Blocks[block] != nullptr);
    }
    // At m_Size 256, block 1 starts at 256 and the cursor lands on its first entry.
    m_Cursor = m_Blocks[block] + (m_Size - BlockStart(block));
    m_BlockEnd = m_Blocks[block] + BlockSize(block);
}

void JSONWriteRecord::truncate(size_t size)
{
    VANTO_ASSERT(size <= m_Size);
    m_Size = size;
    // The cursor stays in the block of the last kept entry; the next push moves on when that one is full.
    if (size == 0)
    {
        // Equal pointers make the next push call NextBlock, which finds block 0 again.
        m_Cursor = m_BlockEnd = nullptr;
        return;
    }
    const size_t block = BlockOf(size - 1);
    m_Cursor = m_Blocks[block] + (size - BlockStart(block));
    m_BlockEnd = m_Blocks[block] + BlockSize(block);
}
