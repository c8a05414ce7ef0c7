/*
 * Pins the exact values HandleAllocator hands out, written in hexadecimal so that the top byte
 * shows the version and the low three bytes the index. Each test builds its own allocator, so
 * numbering starts again at index 1, and an expected value depends on the allocations and frees
 * made before it in the same test. Together the tests fix the reuse order, the version wrap, the
 * bulk release and the abort on a stale handle.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Memory/HandleAllocator.h"

TEST(HandleAllocator, FirstHandleIsIndexOneVersionOneAndReuseBumpsTheVersion)
{
    HandleAllocator handles(kMemTest);
    const uint32_t first = handles.Allocate();
    EXPECT_EQ(first, 0x1000001u);
    EXPECT_TRUE(handles.IsValid(first));

    handles.Free(first);
    EXPECT_FALSE(handles.IsValid(first));
    const uint32_t second = handles.Allocate();
    EXPECT_EQ(second, 0x2000001u);
    EXPECT_TRUE(handles.IsValid(second));
    EXPECT_FALSE(handles.IsValid(first));
}

TEST(HandleAllocator, HandlesThatWereNeverIssuedAreInvalid)
{
    HandleAllocator handles(kMemTest);
    const uint32_t handle = handles.Allocate();
    // In order: the null handle, the largest index with version 0, reserved index 0 with a
    // version, the next index not yet issued, all bits set, and the live index with the version it
    // would get on its next reuse (0x2000001).
    const uint32_t cases[] = {0u, 0xffffffu, 0x1000000u, 0x1000002u, 0xffffffffu, handle + 0x1000000u};
    for (uint32_t candidate : cases)
        EXPECT_FALSE(handles.IsValid(candidate)) << std::hex << candidate;
}

TEST(HandleAllocator, NewIndicesCountUpAndFreedOnesAreReusedLastInFirstOut)
{
    HandleAllocator handles(kMemTest);
    std::vector<uint32_t> issued;
    for (uint32_t i = 1; i <= 5; ++i)
    {
        issued.push_back(handles.Allocate());
        EXPECT_EQ(issued.back(), i | 0x1000000u);
    }
    handles.Free(issued[1]);
    handles.Free(issued[3]);
    // Index 4 was freed after index 2, so it returns first. Once both are taken the free list is
    // empty and the next call opens index 6 at version 1.
    EXPECT_EQ(handles.Allocate(), 4u | 0x2000000u);
    EXPECT_EQ(handles.Allocate(), 2u | 0x2000000u);
    EXPECT_EQ(handles.Allocate(), 6u | 0x1000000u);
}

TEST(HandleAllocator, VersionWrapsToZeroOnThe256thAllocationOfASlot)
{
    HandleAllocator handles(kMemTest);
    uint32_t handle = 0;
    for (int allocation = 1; allocation <= 258; ++allocation)
    {
        handle = handles.Allocate();
        // Allocation 255 gives version 255, allocation 256 version 0 and allocation 257 version 1.
        // At the wrap the whole handle is 0x00000001, which is valid because its index is not 0.
        EXPECT_EQ(handle, 1u | (static_cast<uint32_t>(allocation % 256) << 24)) << allocation;
        EXPECT_TRUE(handles.IsValid(handle));
        if (allocation < 258)
            handles.Free(handle);
    }
    EXPECT_EQ(handle, 0x2000001u);
}

TEST(HandleAllocator, IndicesCarryNoVersion)
{
    HandleAllocator handles(kMemTest);
    EXPECT_EQ(handles.AllocateIndex(), 1u);
    EXPECT_EQ(handles.AllocateIndex(), 2u);
    handles.FreeIndex(1);
    // FreeIndex takes no version, yet the slot still counts one: index 1 went out at version 1 and
    // comes back at version 2.
    EXPECT_EQ(handles.Allocate(), 0x2000001u);
}

TEST(HandleAllocator, FreeAllReleasesEveryLiveIndexInIncreasingOrder)
{
    HandleAllocator handles(kMemTest);
    std::vector<uint32_t> issued;
    for (int i = 0; i < 4; ++i)
        issued.push_back(handles.Allocate());
    handles.Free(issued[2]);
    handles.FreeAll();
    for (uint32_t handle : issued)
        EXPECT_FALSE(handles.IsValid(handle));
    // Freed in increasing order, so the highest live index comes back first, then the lower
    // ones, then the index that was free before.
    EXPECT_EQ(handles.AllocateIndex(), 4u);
    EXPECT_EQ(handles.AllocateIndex(), 2u);
    EXPECT_EQ(handles.AllocateIndex(), 1u);
    EXPECT_EQ(handles.AllocateIndex(), 3u);
    EXPECT_EQ(handles.AllocateIndex(), 5u);
}

TEST(HandleAllocatorDeathTest, FreeingAStaleHandleIsABrokenPrecondition)
{
    HandleAllocator handles(kMemTest);
    const uint32_t handle = handles.Allocate();
    handles.Free(handle);
    // A second free would put the index on the free list twice and hand it out twice.
    EXPECT_DEATH(handles.Free(handle), "Assertion failed: IsValid\\(handle\\)");
}
