#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Testing/LogCapture.h"

namespace
{
TEST(StlAllocator, AllocatesWithItsLabelAndAlignment)
{
    std::vector<int32_t, stl_allocator<int32_t, kMemBaseObject, 64>> values;
    for (int32_t i = 0; i < 100; ++i)
        values.push_back(i);
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(values.data());
    ASSERT_NE(owner, nullptr);
    EXPECT_STREQ(owner->GetName(), "ALLOC_GAMEOBJECT");
    EXPECT_EQ(owner->GetPtrSize(values.data()), values.capacity() * sizeof(int32_t));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(values.data()) % 64, 0u);
}

TEST(StlAllocator, RebindKeepsLabelAndAlignment)
{
    using Rebound = std::allocator_traits<stl_allocator<char, kMemTexture, 32>>::rebind_alloc<double>;
    static_assert(std::is_same_v<Rebound, stl_allocator<double, kMemTexture, 32>>);
    Rebound allocator;
    double* p = allocator.allocate(3);
    EXPECT_STREQ(GetMemoryManager().GetAllocatorContainingPtr(p)->GetName(), "ALLOC_GFX");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
    allocator.deallocate(p, 3);
}

TEST(StlAllocator, CountWhoseByteSizeOverflowsIsRefused)
{
    stl_allocator<uint64_t> allocator;
    EXPECT_THROW(static_cast<void>(allocator.allocate(std::numeric_limits<size_t>::max() / 4)),
                 std::bad_array_new_length);
}

// The memory manager reports the failure and answers null; a standard container must not see null.
TEST(StlAllocator, FailedAllocationThrowsAfterTheReport)
{
    LogCapture capture;
    stl_allocator<char> allocator;
    EXPECT_THROW(static_cast<void>(allocator.allocate(std::numeric_limits<size_t>::max() - 100)), std::bad_alloc);
    EXPECT_TRUE(capture.Contains("Overflow in memory allocator."));
}
} // namespace
