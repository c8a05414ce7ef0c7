/*
 * Checks where allocations land by walking the chain from its head and comparing addresses with
 * the data range of a block. The block sizes are small, so a few requests are enough to force or
 * avoid a new block. The last case turns to KinetraAllocator and frees its single allocation
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Runtime/Animation/Kinetra/ChainedAllocator.h"

namespace
{
using kinetra::memory::ChainedAllocator;

size_t ChainedBlockCount(const ChainedAllocator& allocator)
{
    size_t count = 0;
    for (const ChainedAllocator::Block* block = allocator.GetHead(); block != nullptr; block = block->next)
        ++count;
    return count;
}

bool ChainedBlockHolds(const ChainedAllocator::Block* block, const void* pointer, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(pointer);
    return p >= block->data && p + size <= block->data + block->capacity;
}
} // namespace

// The first block has 144 bytes left after the small request, since 100 is aligned up to 112, so
// 1000 bytes need a new block.
TEST(ChainedAllocator, ARequestAboveTheBlockSizeGetsABlockOfItsOwn)
{
    ChainedAllocator allocator(256);
    void* small = allocator.Allocate(100, 16);
    void* large = allocator.Allocate(1000, 16);
    // The large request filled its block exactly, and the chain does not go back to the room left
    // in the first one, so a third block appears.
    void* after = allocator.Allocate(16, 16);
    ASSERT_EQ(3u, ChainedBlockCount(allocator));
    const ChainedAllocator::Block* first = allocator.GetHead();
    const ChainedAllocator::Block* second = first->next;
    EXPECT_EQ(256u, first->capacity);
    EXPECT_EQ(1000u, second->capacity);
    EXPECT_EQ(256u, second->next->capacity);
    EXPECT_TRUE(ChainedBlockHolds(first, small, 100));
    EXPECT_TRUE(ChainedBlockHolds(second, large, 1000));
    EXPECT_EQ(second->data, large);
    EXPECT_TRUE(ChainedBlockHolds(second->next, after, 16));
}

TEST(ChainedAllocator, ResultsTakeTheRequestedAlignment)
{
    ChainedAllocator allocator(4096);
    for (const size_t alignment : {size_t(1), size_t(4), size_t(16), size_t(64), size_t(256)})
    {
        // Three bytes at alignment 1 push the cursor off any larger alignment, so the next request
        // has to be aligned again.
        allocator.Allocate(3, 1);
        void* aligned = allocator.Allocate(24, alignment);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(aligned) % alignment) << alignment;
    }
    EXPECT_EQ(1u, ChainedBlockCount(allocator));
    // A heap block is requested with 16-byte alignment, so the 64 here must come from aligning the
    // data inside the block.
    ChainedAllocator fresh(32);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(fresh.Allocate(8, 64)) % 64);
}

TEST(ChainedAllocator, DeallocatingKeepsTheMemoryUntilRelease)
{
    ChainedAllocator allocator(1024);
    auto* first = static_cast<uint8_t*>(allocator.Allocate(64, 16));
    std::memset(first, 0xAB, 64);
    allocator.Deallocate(first);
    auto* second = static_cast<uint8_t*>(allocator.Allocate(64, 16));
    // Memory reused after Deallocate would start at `first` and fail here.
    EXPECT_GE(second, first + 64);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(0xAB, first[i]);
    allocator.Release();
    EXPECT_EQ(nullptr, allocator.GetHead());
    EXPECT_EQ(nullptr, allocator.GetCursor());
    EXPECT_NE(nullptr, allocator.Allocate(8, 16));
}

TEST(ChainedAllocator, ReleasingAnUnusedAllocatorDoesNothing)
{
    ChainedAllocator allocator(4096);
    allocator.Release();
    allocator.Release();
    EXPECT_EQ(nullptr, allocator.GetHead());
    allocator.Reserve(0);
    EXPECT_EQ(nullptr, allocator.GetHead());
}

TEST(ChainedAllocator, AReservedBlockTakesTheAllocationsThatFollow)
{
    ChainedAllocator allocator(64);
    allocator.Allocate(40, 16);
    // The 24 bytes left in the first block are given up: the cursor moves to the reserved block.
    allocator.Reserve(1000);
    ASSERT_EQ(2u, ChainedBlockCount(allocator));
    const ChainedAllocator::Block* reserved = allocator.GetHead()->next;
    EXPECT_EQ(1000u, reserved->capacity);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(reserved->data) % 16);
    EXPECT_EQ(reserved->data, allocator.GetCursor());
    // Ten requests take 960 of the 1000 bytes, and 96 is a multiple of 8, so no padding is added.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(ChainedBlockHolds(reserved, allocator.Allocate(96, 8), 96)) << i;
    EXPECT_EQ(2u, ChainedBlockCount(allocator));
}

TEST(KinetraAllocator, AllocatesAndFreesWithItsLabel)
{
    kinetra::memory::KinetraAllocator allocator(kMemAnimation);
    EXPECT_EQ(kMemAnimation, allocator.GetLabel());
    void* block = allocator.Allocate(200, 16);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);
    std::memset(block, 0, 200);
    allocator.Deallocate(block);
}
