#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"

namespace kinetra
{
namespace memory
{
// Bumps a cursor through a chain of large blocks of the animation label, so that the many small records
// of a blob cost no per-record header and are freed all at once: single allocations are never given
// back, only the whole chain when the allocator is released (a blob is never freed piece by piece).
// Not thread-safe; one owner (a clip or a controller asset) uses it.
class ChainedAllocator final : public Allocator
{
public:
    // Header of each block, followed by its data.
    struct Block
    {
        Block* next;
        uint8_t* data;
        size_t capacity;
    };

    explicit ChainedAllocator(size_t blockSize) : m_BlockSize(blockSize) {}
    ~ChainedAllocator() override { Release(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    // A request that does not fit what is left of the current block starts a new block of
    // max(block size, size) bytes. Null (and nothing changed) when the heap fails.
    void* Allocate(size_t size, size_t alignment) override;
    // Does nothing: the memory stays in use until Release.
    void Deallocate(void*) override {}

    // Starts a block of exactly `size` bytes (16-byte aligned) for a blob whose stored size is known, so
    // that the whole blob lands in one block. 0 does nothing; a heap failure leaves the chain as it was.
    void Reserve(size_t size);
    // Frees every block; the allocator can be used again afterwards.
    void Release();

    // For looking at the chain: a blob read into one block lies from its data to the cursor.
    const Block* GetHead() const { return m_Head; }
    const uint8_t* GetCursor() const { return m_Cursor; }

private:
    // A new block of one heap allocation of `allocationBytes`, linked after the tail (or as the head), with
    // `capacity` data bytes from the first address past its header aligned to `alignment`; the cursor
    // moves to its data. Null when the heap fails, the chain unchanged.
    Block* AppendBlock(size_t allocationBytes, size_t capacity, size_t alignment);

    Block* m_Head = nullptr;
    Block* m_Tail = nullptr;
    uint8_t* m_Cursor = nullptr;
    size_t m_BlockSize;
};
} // namespace memory
} // namespace kinetra
