/*
 * Hands out memory by moving a cursor through the last block of a linked chain, and appends a
 * block when the rest of the last one is too small. Allocate and Reserve both grow the chain
 * through AppendBlock, which leaves the cursor on the new block's first data byte. Earlier blocks
 * are not searched again.
 */
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"

#include <algorithm>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace kinetra
{
namespace memory
{
namespace
{
constexpr size_t kChainedBlockAlignment = 16;

// `alignment` must be a power of two: for 16 the mask is 15, and address 0x1009 becomes 0x1010.
uint8_t* AlignUp(uint8_t* address, size_t alignment)
{
    const uintptr_t mask = alignment - 1;
    return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(address) + mask) & ~mask);
}

size_t RoundUp16(size_t size)
{
    return (size + 15) & ~size_t(15);
}
} // namespace

ChainedAllocator::Block* ChainedAllocator::AppendBlock(size_t allocationBytes, size_t capacity, size_t alignment)
{
    void* memory = AllocateWithLabel(allocationBytes, kChainedBlockAlignment, kMemAnimation, kAllocateOptionNone,
                                     __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    Block* block = static_cast<Block*>(memory);
    block->next = nullptr;
    block->data = AlignUp(reinterpret_cast<uint8_t*>(block + 1), alignment);
    block->capacity = capacity;
    if (m_Tail != nullptr)
        m_Tail->next = block;
    else
        m_Head = block;
    m_Tail = block;
    m_Cursor = block->data;
    return block;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (m_Tail != nullptr)
    {
        uint8_t* result = AlignUp(m_Cursor, alignment);
        const uint8_t* end = m_Tail->data + m_Tail->capacity;
        // Aligning can pass the end, and the negative difference would become a huge size_t, so
        // that is tested first.
        if (result <= end && size <= static_cast<size_t>(end - result))
        {
            m_Cursor = result + size;
            return result;
        }
    }
    const size_t capacity = std::max(m_BlockSize, size);
    // Aligning the data skips fewer than `alignment` bytes, which this room covers.
    const size_t room = std::max(alignment, kChainedBlockAlignment);
    if (capacity > SIZE_MAX - sizeof(Block) - room)
        return nullptr;
    // The block's data starts aligned, so the request takes its first bytes.
    if (AppendBlock(capacity + sizeof(Block) + room, capacity, alignment) == nullptr)
        return nullptr;
    uint8_t* result = m_Cursor;
    m_Cursor = result + size;
    return result;
}

void ChainedAllocator::Reserve(size_t size)
{
    if (size == 0 || size > SIZE_MAX - 2 * kChainedBlockAlignment - sizeof(Block))
        return;
    AppendBlock(RoundUp16(size) + RoundUp16(sizeof(Block)), size, kChainedBlockAlignment);
}

void ChainedAllocator::Release()
{
    Block* block = m_Head;
    while (block != nullptr)
    {
        // Read before the block that holds it is freed.
        Block* next = block->next;
        FreeWithLabel(block, kMemAnimation);
        block = next;
    }
    m_Head = nullptr;
    m_Tail = nullptr;
    m_Cursor = nullptr;
}
} // namespace memory
} // namespace kinetra
